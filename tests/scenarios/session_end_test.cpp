/*
 * Checks that a race log survives however a run ends: by a kill, a crash during the final save, an
 * end request from the system, Alt+F4, or a close that cannot save. Two files in the working
 * folder carry the state from run to run: the archive zanto.dat, to which a run appends its log
 * plus an empty line, and a journal that holds the log until that append has succeeded. The tests
 * drive a FakeTimer with scheduled keys and then look at what is left in the files. A later start
 * in the same folder turns a leftover journal back into the log.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include "app/control_ids.h"
#include "child_process.h"
#include "fake_timer.h"
#include "file_lock.h"
#include "log/journal.h"
#include "platform/os/end_requests.h"

namespace zanto::testing {
namespace {

// Fixed clock for the timers that start in a prepared folder, so expected stamps can be written
// out in full: a race started at 1000 ms is logged as 10:25:01.
const platform::LocalTime morning{2003, 3, 14, 10, 25, 0, 0};

bool recoveryBoxShown(FakeTimer& timer) {
    for (const auto& box : timer.fake.boxes().shown()) {
        if (box.text.find("sessione interrotta") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The path comes from RaceLog itself, so the tests follow the journal if its naming rule changes.
std::filesystem::path journalIn(const std::filesystem::path& folder) {
    return RaceLog::journalPathFor(folder / TimerApp::archiveFileName);
}

TEST(SessionEnd, AKilledProgramsLogComesBackAtTheNextStartAndIsSavedOnce) {
    TempFolder folder;
    folder.write("zanto.dat", "OLD\r\n");
    {
        ChildProcess first(besideThisProgram("race_until_killed"), folder.path());
        ASSERT_TRUE(first.started());
        char ready = 0;
        // Waiting for this byte keeps the kill from landing before there is a stopped finisher to
        // recover.
        ASSERT_TRUE(first.readByte(ready));
        ASSERT_EQ(ready, 'r') << "a race with one finisher stopped";
        ASSERT_TRUE(first.kill()) << "killed while racing on";
    }
    EXPECT_EQ(folder.read("zanto.dat"), "OLD\r\n") << "the killed run saved nothing";

    FakeTimer second(folder.path(), morning);
    second.startUp();
    EXPECT_TRUE(recoveryBoxShown(second));
    const std::string recovered = second.logText();
    // The last digit is left open, so any time from 1.40 to 1.49 passes.
    EXPECT_TRUE(recovered.starts_with("START>14-03-2003 10:25:00\r\nSTOP  1]     1.4"))
        << recovered;
    // The new start is added to the recovered log, so both reach the archive as one block with a
    // single empty line after it.
    second.key(1000, 'v');
    second.key(2000, 'f');
    ASSERT_TRUE(second.runToEnd());
    EXPECT_EQ(folder.read("zanto.dat"),
              "OLD\r\n" + recovered + "START>14-03-2003 10:25:01\r\n\r\n");
    EXPECT_FALSE(std::filesystem::exists(journalIn(folder.path())));
}

TEST(SessionEnd, ACrashDuringTheFinalSaveNeverAppendsTheBlockTwice) {
    const std::string old = "OLD\r\n";
    const std::string log = "START>14-03-2003 10:25:07\r\nSTOP  1]    12.34\r\n";
    const std::string block = log + "\r\n";
    struct Row {
        const char* what;
        std::string archive;  // as the crash left it
        bool recovered;
    } rows[] = {
        {"the block got in whole", old + block, false},
        {"the block was cut short", old + block.substr(0, 20), true},
        {"none of the block got in", old, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder folder;
        folder.write("zanto.dat", row.archive);
        Journal journal(journalIn(folder.path()));
        ASSERT_TRUE(journal.write(log).ok);
        // The mark records where the append was to begin, here 5 bytes into the archive. The next
        // start can tell from the bytes after that point whether the block got in: if it is whole,
        // nothing is recovered; if not, its remains are dropped and the log comes back.
        ASSERT_TRUE(journal.markSaving(old.size()).ok);

        FakeTimer timer(folder.path(), morning);
        timer.startUp();
        EXPECT_EQ(recoveryBoxShown(timer), row.recovered);
        EXPECT_EQ(timer.logText(), row.recovered ? log : "");
        // OLD alone is one item; a whole block adds START, STOP and the closing empty line, which
        // makes four.
        EXPECT_EQ(timer.app.mainWindow().itemCount(control::archiveList), row.recovered ? 1 : 4)
            << "the list never shows the remains of a cut block";
        timer.key(1000, 'f');
        ASSERT_TRUE(timer.runToEnd());
        // When nothing was recovered the log is empty, and saving an empty log still appends its
        // empty line.
        EXPECT_EQ(folder.read("zanto.dat"), old + block + (row.recovered ? "" : "\r\n"));
        EXPECT_FALSE(std::filesystem::exists(journalIn(folder.path())));
    }
}

TEST(SessionEnd, TypingReachesTheJournalWithinASecond) {
    FakeTimer timer;
    timer.startUp();
    timer.app.mainWindow().setFocus(control::logBox);
    timer.key(2000, 'n');
    timer.key(2100, 'b');
    // The last key falls at 2100 ms, so its second is over at 3100. The timer is still running
    // here, so the journal was not written by a close.
    ASSERT_TRUE(timer.runUntil(3101));
    const auto left = Journal(journalIn(timer.working)).read();
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(left->log, "NB");
}

TEST(SessionEnd, EndRequestsSaveTheLogAsTheSystemCloseDoes) {
    struct Row {
        const char* what;
        std::function<bool()> ask;
    } rows[] = {
#ifndef _WIN32
        {"SIGTERM", [] { return std::raise(SIGTERM) == 0; }},
        {"SIGHUP", [] { return std::raise(SIGHUP) == 0; }},
        {"SIGINT", [] { return std::raise(SIGINT) == 0; }},
#endif
        {"the session's end, from the backend",
         [] {
             platform::requestEnd();
             return true;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FakeTimer timer;
        timer.startUp();
        timer.key(100, 'v');
        ASSERT_TRUE(timer.runUntil(500));
        const std::string log = timer.logText();
        // The signals are raised in the test process itself, so the running timer must already
        // handle them: their default action would end the whole test program.
        ASSERT_TRUE(row.ask());
        EXPECT_TRUE(platform::endRequested());
        ASSERT_TRUE(timer.runToEnd(1000));
        EXPECT_EQ(timer.archive(), log + "\r\n");
        EXPECT_TRUE(timer.fake.boxes().shown().empty());
        EXPECT_FALSE(std::filesystem::exists(journalIn(timer.working)));
        // The request is not held by the FakeTimer, so one left pending would carry over into the
        // next row.
        EXPECT_FALSE(platform::endRequested()) << "the request was taken once";
    }
}

TEST(SessionEnd, AnEndRequestWhoseSaveFailsAsksNoOneAndLeavesTheJournal) {
    FakeTimer timer;
    timer.startUp();
    timer.key(100, 'v');
    ASSERT_TRUE(timer.runUntil(500));
    const std::string log = timer.logText();
    // The lock is held until the test ends and makes the save to the archive fail.
    FileLock other(timer.working / TimerApp::archiveFileName);
    platform::requestEnd();
    ASSERT_TRUE(timer.runToEnd(1000));
    EXPECT_TRUE(timer.fake.boxes().shown().empty());
    const auto left = Journal(journalIn(timer.working)).read();
    ASSERT_TRUE(left.has_value());
    // The whole contents are compared, not just the log: the optional second member must be empty
    // too.
    EXPECT_EQ(*left, (Journal::Contents{log, std::nullopt}));
}

TEST(SessionEnd, AltF4ClosesThroughTheSystemClose) {
    FakeTimer timer;
    timer.startUp();
    timer.key(100, 'v');
    using platform::fake::FakeInput;
    timer.at(300, FakeInput{FakeInput::Kind::KeyDown, 0, platform::vk::f4,
                            platform::KeyParams{0, true, false, 0}});
    ASSERT_TRUE(timer.runToEnd(1000));
    EXPECT_EQ(timer.archive(), "START>14-03-2003 10:25:00\r\n\r\n");
}

TEST(SessionEnd, ClosingWithoutSavingKeepsTheLogInTheJournalAndSaysSo) {
    FakeTimer timer;
    timer.startUp();
    timer.key(100, 'v');
    ASSERT_TRUE(timer.runUntil(500));
    const std::string log = timer.logText();
    FileLock other(timer.working / TimerApp::archiveFileName);
    // The answer is queued before the key is handled, because the box opens while the timer runs.
    // Unlike an end request, closing with F does ask when the save fails.
    timer.fake.boxes().answerNext(platform::MessageBoxAnswer::Ignore);
    timer.key(500, 'f');
    ASSERT_TRUE(timer.runToEnd(1000));
    ASSERT_EQ(timer.fake.boxes().shown().size(), 1u);
    EXPECT_NE(timer.fake.boxes().shown()[0].text.find(
                  "Ignora: chiudi senza salvare in zanto.dat; il log resta in \"" +
                  journalIn(timer.working).string() + "\""),
              std::string::npos)
        << timer.fake.boxes().shown()[0].text;
    const auto left = Journal(journalIn(timer.working)).read();
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(left->log, log);
}

}  // namespace
}  // namespace zanto::testing
