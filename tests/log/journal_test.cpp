#include "log/journal.h"

#include <gtest/gtest.h>

#include "file_lock.h"
#include "log/race_log.h"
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
        {"TEXT\r\n\r\nWITH EMPTY LINES\r\n", 18446744073709551615u},
    };
    for (const auto& contents : cases) {
        SCOPED_TRACE(contents.log);
        EXPECT_EQ(Journal::decode(Journal::encode(contents)), contents);
    }
    const char* notJournals[] = {
        "",
        "START>14-03-2003\r\n",
        "ZANTO JOURNAL 1\r\nSAVING 12",
        "ZANTO JOURNAL 1\r\nSAVING x\r\n\r\nLOG",
        "ZANTO JOURNAL 1\r\nSAVING \r\n\r\nLOG",
        "ZANTO JOURNAL 1\r\nSAVING 1\r\nSAVING 2\r\n\r\nLOG",
        "ZANTO JOURNAL 1\r\nOTHER 1\r\n\r\nLOG",
    };
    for (const char* bytes : notJournals) {
        SCOPED_TRACE(bytes);
        EXPECT_FALSE(Journal::decode(bytes).has_value());
    }
}

class LogJournalTest : public ::testing::Test {
  protected:
    static platform::WindowTemplate logWindow() {
        platform::WindowTemplate layout;
        layout.controls = {
            {400, platform::ControlClass::Edit, "", 220, 30, 240, 148,
             platform::style::esMultiline | platform::style::esUppercase},
            {410, platform::ControlClass::ListBox, "", 220, 190, 240, 120},
        };
        return layout;
    }
    std::optional<Journal::Contents> journal() const {
        return Journal(RaceLog::journalPathFor(archive)).read();
    }

    platform::fake::FakeBackend fake;
    platform::WindowSystem ui{fake};
    platform::Window& window = ui.create(logWindow());
    TempFolder folder;
    std::filesystem::path archive = folder.path() / "zanto.dat";
    RaceLog log{window, 400, 410, archive};
};

TEST_F(LogJournalTest, FollowsTheLogUntilItIsSaved) {
    EXPECT_FALSE(journal().has_value()) << "nothing logged, nothing journaled";
    log.appendLogLine("Start>14-03-2003 10:25:07");
    EXPECT_EQ(journal(), (Journal::Contents{"START>14-03-2003 10:25:07\r\n", std::nullopt}))
        << "a program line at once";

    window.setText(400, window.text(400) + "typed");
    EXPECT_EQ(journal()->log, "START>14-03-2003 10:25:07\r\n");
    log.journalTyping();
    EXPECT_EQ(journal()->log, "START>14-03-2003 10:25:07\r\nTYPED");

    {
        testing::FileLock other(archive);
        EXPECT_FALSE(log.saveArchive().ok);
        EXPECT_EQ(journal(),
                  (Journal::Contents{"START>14-03-2003 10:25:07\r\nTYPED", std::nullopt}))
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
    ::testing::internal::CaptureStderr();
    log.appendLogLine("two");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot be written"), std::string::npos);
    EXPECT_EQ(journal()->log, "ONE\r\n") << "the previous version stays whole";
}

}  // namespace
}  // namespace zanto
