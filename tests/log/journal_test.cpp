#include "log/journal.h"

#include <gtest/gtest.h>

#include "file_lock.h"
#include "log/race_log.h"
#include "log_window.h"
#include "platform/fake/fake_backend.h"
#include "platform/window_system.h"
#include "temp_folder.h"

namespace zanto {
namespace {

using testing::TempFolder;

TEST(JournalFormat, ReadsBackWhatItWroteAndNothingElse) {
    const Journal::Contents cases[] = {
        {"", std::nullopt},
        {"START>14-03-2003 10:25:07\r\nSTOP  1]    12.34\r\n", std::nullopt},
        {"TEXT\r\n\r\nWITH EMPTY LINES\r\nLOG 3\r\n", 18446744073709551615u},
    };
    for (const auto& contents : cases) {
        SCOPED_TRACE(contents.log);
        EXPECT_EQ(Journal::decode(Journal::encode(contents)), contents);
    }

    using Contents = Journal::Contents;
    const std::string head = "ZANTO JOURNAL 2\r\n";
    struct Row {
        const char* what;
        std::string bytes;
        std::optional<Contents> read;
    } rows[] = {
        {"empty file", "", std::nullopt},
        {"an archive, not a journal", "START>14-03-2003\r\n", std::nullopt},
        {"header only", head, Contents{}},
        {"lines added to the log", head + "LOG 3\r\nAB\n\r\nADD 2\r\nCD\r\n",
         Contents{"AB\nCD", std::nullopt}},
        {"a record cut short is left out", head + "LOG 2\r\nAB\r\nADD 4\r\nCD",
         Contents{"AB", std::nullopt}},
        {"a record without its end is left out", head + "LOG 2\r\nAB\r\nADD 2\r\nCDxx",
         Contents{"AB", std::nullopt}},
        {"a length that is no number ends the reading", head + "LOG 2\r\nAB\r\nADD x\r\n",
         Contents{"AB", std::nullopt}},
        {"saving after the log", head + "LOG 2\r\nAB\r\nSAVING 1\r\n5\r\n", Contents{"AB", 5}},
        {"a line added after saving began: no save under way",
         head + "LOG 2\r\nAB\r\nSAVING 1\r\n5\r\nADD 1\r\nC\r\n", Contents{"ABC", std::nullopt}},
        {"a bad size", head + "SAVING 2\r\n5x\r\n", std::nullopt},
        {"an unknown record", head + "OTHER 1\r\nx\r\n", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Journal::decode(row.bytes), row.read);
    }
}

class LogJournalTest : public ::testing::Test, public testing::LogWindow {
  protected:
    std::optional<Journal::Contents> journal() const {
        return Journal(RaceLog::journalPathFor(archive)).read();
    }
};

TEST_F(LogJournalTest, FollowsTheLogUntilItIsSaved) {
    EXPECT_FALSE(journal().has_value()) << "nothing logged, nothing journaled";
    log.appendLogLine("Start>14-03-2003 10:25:07");
    EXPECT_EQ(journal(), (Journal::Contents{"START>14-03-2003 10:25:07\r\n", std::nullopt}))
        << "a program line at once";
    log.appendLogLine("Stop  1]    12.34");
    const std::string lines = "START>14-03-2003 10:25:07\r\nSTOP  1]    12.34\r\n";
    EXPECT_EQ(journal()->log, lines);

    window.setText(400, lines + "typed");
    EXPECT_EQ(journal()->log, lines) << "typing waits for its check";
    log.journalTyping();
    EXPECT_EQ(journal()->log, lines + "TYPED");
    log.appendLogLine("Stop  2]    13.00");
    EXPECT_EQ(journal()->log, lines + "TYPEDSTOP  2]    13.00\r\n");
    const std::string all = window.text(400);

    {
        testing::FileLock other(archive);
        EXPECT_FALSE(log.saveArchive().ok);
        EXPECT_EQ(journal(), (Journal::Contents{all, std::nullopt}))
            << "a failed save keeps the log in the journal";
    }
    ASSERT_TRUE(log.saveArchive().ok);
    EXPECT_FALSE(std::filesystem::exists(RaceLog::journalPathFor(archive)));
    log.journalTyping();
    EXPECT_FALSE(std::filesystem::exists(RaceLog::journalPathFor(archive)))
        << "the saved session leaves nothing to recover";
}

TEST_F(LogJournalTest, ReplacementLeavesNoSideFileAndKeepsTheOldVersionOnFailure) {
    log.appendLogLine("one");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "zanto.dat.journal.new"));
    // A folder where the side file would go: the new version cannot be written.
    std::filesystem::create_directory(folder.path() / "zanto.dat.journal.new");
    window.setText(400, "ONE, CORRECTED\r\n");
    ::testing::internal::CaptureStderr();
    log.journalTyping();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot be written"), std::string::npos);
    EXPECT_EQ(journal()->log, "ONE\r\n") << "the previous version stays whole";
}

}  // namespace
}  // namespace zanto
