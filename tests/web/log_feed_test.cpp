/*
 * Checks that LogFeed keeps a faithful copy of the log box's text. The copy is fed in three ways:
 * lines added, replacements near the end, and a reread of the whole box that corrects it and
 * reports whether anything differed. Each text() handed out must stay as it was through later
 * changes, and its version must move exactly when the content does. The first test drives the feed
 * by hand, the second through the callbacks of a real log box.
 */
#include "web/live_facts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "log_window.h"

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
    // The cases build on one another: each box is compared with what the previous reread left, so
    // their order matters.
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
    // The last case emptied the box, so the new line must stand alone, with nothing of the earlier
    // text before it.
    feed.lineAdded("START>14-03-2003 10:30:00\r\n");
    EXPECT_EQ(feed.text().whole(), "START>14-03-2003 10:30:00\r\n");
}

// The copy follows each change the program makes near the end of the box (a finish order) from
// what changed alone, and holds what the box holds.
TEST(LogFeed, FollowsTheChangesNearTheEndAsTheBoxHoldsThem) {
    testing::LogWindow box;
    LogFeed feed;
    // Both callbacks are in place before the first line is written; the feed learns of changes
    // only through them and through reread.
    box.log.afterEachLine([&](std::string_view added) { feed.lineAdded(added); });
    box.log.afterEachReplace(
        [&](std::size_t fromEnd, std::size_t removed, std::string_view inserted) {
            feed.replaced(fromEnd, removed, inserted);
        });
    // The bib `bib` written at the end of the line `fromEnd` lines before the log's end.
    const auto write = [&](int fromEnd, const std::string& bib) {
        const std::vector<std::string> before = box.log.lastLines(fromEnd);
        std::vector<std::string> after = before;
        after.front() += " " + bib;
        box.log.replaceLastLines(before, after);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"lines added",
         [&] {
             box.log.appendLogLine("Start>14-03-2003 10:25:00");
             box.log.appendLogLine("Stop  1]    12.34");
             box.log.appendLogLine("Stop  2]    13.10    +0.76");
         }},
        {"a bib on the last stop, in the added lines", [&] { write(2, "12"); }},
        {"the box read whole", [&] { EXPECT_FALSE(feed.reread(box.window.text(400))); }},
        {"a bib on the first stop, in the part read", [&] { write(3, "11"); }},
        {"a line added after it", [&] { box.log.appendLogLine("Stop  3]    14.00    +0.90"); }},
        {"a bib taken away again",
         [&] {
             const std::vector<std::string> before = box.log.lastLines(4);
             std::vector<std::string> after = before;
             after[0] = "STOP  1]    12.34";
             box.log.replaceLastLines(before, after);
         }},
        {"the start line changed", [&] { write(5, "60 M"); }},
        {"two lines with one left alone between them",
         [&] {
             // Four lines back are now stops 1, 2 and 3 and the empty last line. Stop 2 is passed
             // unchanged between the two that get a bib.
             const std::vector<std::string> before = box.log.lastLines(4);
             std::vector<std::string> after = before;
             after[0] += " 11";
             after[2] += " 13";
             box.log.replaceLastLines(before, after);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Taken before the step and kept through it, to show that a change to the feed does not
        // reach a text already handed out.
        const LogText handed = feed.text();
        const std::string handedText = handed.whole();
        const std::uint64_t version = handed.version;
        step.act();
        EXPECT_EQ(feed.text().whole(), box.window.text(400));
        EXPECT_EQ(handed.whole(), handedText) << "what was handed over stays as it was";
        // Holds both ways: a step that alters the text must move the version, and the reread that
        // finds nothing new must leave it alone.
        EXPECT_EQ(feed.text().version != version, feed.text().whole() != handedText);
    }
    // A last reread that finds no difference confirms that following the changes one by one ended
    // at the box's own text.
    EXPECT_FALSE(feed.reread(box.window.text(400))) << "the box read whole is the same";
}

}  // namespace
}  // namespace zanto::web
