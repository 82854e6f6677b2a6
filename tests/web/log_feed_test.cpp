#include "web/live_facts.h"

#include <gtest/gtest.h>

namespace zanto::web {
namespace {

TEST(LogFeed, FollowsTheBoxWithoutReadingItAtEachLine) {
    LogFeed feed;
    const LogText empty = feed.text();
    EXPECT_EQ(empty.whole(), "");

    feed.lineAdded("START>14-03-2003 10:25:00\r\n");
    feed.lineAdded("STOP  1]    12.34\r\n");
    const LogText added = feed.text();
    EXPECT_EQ(added.whole(), "START>14-03-2003 10:25:00\r\nSTOP  1]    12.34\r\n");
    EXPECT_GT(added.version, empty.version);
    // What was handed over stays as it was.
    EXPECT_EQ(empty.whole(), "");

    struct Case {
        const char* what;
        std::string box;
        bool changed;
    };
    const Case cases[] = {
        {"the box as the lines made it", "START>14-03-2003 10:25:00\r\nSTOP  1]    12.34\r\n",
         false},
        {"a name typed after the stop", "START>14-03-2003 10:25:00\r\nSTOP  1]    12.34 ROSSI\r\n",
         true},
        {"read again unchanged", "START>14-03-2003 10:25:00\r\nSTOP  1]    12.34 ROSSI\r\n", false},
        {"a line taken away", "START>14-03-2003 10:25:00\r\n", true},
        {"emptied", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t before = feed.text().version;
        EXPECT_EQ(feed.reread(c.box), c.changed);
        EXPECT_EQ(feed.text().whole(), c.box);
        EXPECT_EQ(feed.text().version != before, c.changed);
    }
    feed.lineAdded("START>14-03-2003 10:30:00\r\n");
    EXPECT_EQ(feed.text().whole(), "START>14-03-2003 10:30:00\r\n");
}

}  // namespace
}  // namespace zanto::web
