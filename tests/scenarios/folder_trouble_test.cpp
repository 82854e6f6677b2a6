/*
 * Runs the timer in folders that make trouble: one held by another copy, one that cannot be
 * written, and a disk without space. Locks, permissions and crashes belong to a process, so the
 * first two kinds use real child processes, with a byte through a pipe to put the steps of parent
 * and child in order. In those tests a later FakeTimer on the same folder shows what was kept. The
 * journal carries the log over a broken ending, and a race that has been saved must leave none
 * behind.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "file_size_limit.h"
#endif

#include "app/control_ids.h"
#include "child_process.h"
#include "fake_timer.h"
#include "log/journal.h"

namespace zanto::testing {
namespace {

const platform::LocalTime morning{2003, 3, 14, 10, 25, 0, 0};

// Its callers are all left out on Windows, hence maybe_unused.
[[maybe_unused]] std::filesystem::path journalIn(const std::filesystem::path& folder) {
    return RaceLog::journalPathFor(folder / TimerApp::archiveFileName);
}

bool shown(FakeTimer& timer, const std::string& part) {
    for (const auto& box : timer.fake.boxes().shown()) {
        if (box.text.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

#ifndef _WIN32
// A pipe between two processes, one byte a message.
class Signal {
  public:
    // Has to be made before the fork, so that both processes inherit the two ends.
    Signal() {
        if (::pipe(ends_) != 0) {
            throw std::runtime_error("no pipe");
        }
    }
    ~Signal() {
        ::close(ends_[0]);
        // Negative when take has closed this end already; closing the same number again could hit
        // another file opened since.
        if (ends_[1] >= 0) {
            ::close(ends_[1]);
        }
    }
    void give() {
        const char byte = 1;
        if (::write(ends_[1], &byte, 1) != 1) {
            ::_exit(9);
        }
    }
    // False when the giving process ended without giving: the taker never gives, so its own
    // end goes first, or the read would wait for it forever.
    bool take() {
        if (ends_[1] >= 0) {
            ::close(ends_[1]);
            ends_[1] = -1;
        }
        char byte = 0;
        // read gives 0 once no process holds the writing end, which is how an ended giver shows.
        return ::read(ends_[0], &byte, 1) == 1;
    }

  private:
    int ends_[2] = {-1, -1};
};

// The stop lines of finishers one second apart, the first at 1 s.
std::string stopLines(int count) {
    std::string lines;
    for (int i = 1; i <= count; ++i) {
        // For count 2 the lines are "STOP  1]     1.00" and "STOP  2]     2.00    +1.00 ". The
        // padding fits one-digit numbers: the log writes "STOP 20]" with one space less, so count
        // must stay below 10.
        lines += "STOP  " + std::to_string(i) + "]     " + std::to_string(i) + ".00" +
                 (i > 1 ? "    +1.00 " : "") + "\r\n";
    }
    return lines;
}

TEST(OneTimerPerFolder, ASecondCopySaysSoInOneBoxAndEndsWithoutTouchingAnything) {
    TempFolder folder;
    folder.write("zanto.dat", "OLD\r\n");
    Signal racing;
    Signal secondDone;
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    // The child is the first copy: it races to 3.5 s, then holds the folder until the second has
    // been turned away.
    if (first == 0) {
        FakeTimer a(folder.path(), morning);
        a.startUp();
        a.key(0, 'v');
        for (int i = 1; i <= 3; ++i) {
            a.key(i * 1000, 's');
        }
        a.runUntil(3500);
        racing.give();
        secondDone.take();
        // The fake clock stood still during the wait, so 4000 is still ahead.
        a.key(4000, 'f');
        ::_exit(a.runToEnd() ? 0 : 1);
    }
    ASSERT_TRUE(racing.take());
    const std::string journalBefore = Journal(journalIn(folder.path())).read()->log;
    EXPECT_EQ(journalBefore, "START>14-03-2003 10:25:00\r\n" + stopLines(3));
    {
        FakeTimer b(folder.path(), morning);
        EXPECT_FALSE(b.startUp());
        ASSERT_EQ(b.fake.boxes().shown().size(), 1u);
        EXPECT_TRUE(shown(b, "Zanto \xE8 gi\xE0 aperto in questa cartella"));
        EXPECT_TRUE(b.fake.speechEngine().spoken().empty()) << "not even a greeting";
        EXPECT_EQ(Journal(journalIn(folder.path())).read()->log, journalBefore);
        EXPECT_EQ(folder.read("zanto.dat"), "OLD\r\n");
    }
    secondDone.give();
    int status = 0;
    ::waitpid(first, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(folder.read("zanto.dat"), "OLD\r\n" + journalBefore + "\r\n") << "saved once";
    EXPECT_FALSE(std::filesystem::exists(journalIn(folder.path())));

    FakeTimer c(folder.path(), morning);
    EXPECT_TRUE(c.startUp()) << "the first copy has ended: its lock went with it";
    EXPECT_TRUE(c.fake.boxes().shown().empty());
}

#endif  // _WIN32

TEST(OneTimerPerFolder, ACopyRacingInAnotherProcessKeepsTheFolderUntilItIsKilled) {
    TempFolder folder;
    {
        ChildProcess first(besideThisProgram("race_until_killed"), folder.path());
        ASSERT_TRUE(first.started());
        char ready = 0;
        // Blocks until the racing copy reports. After that it must write no more to its journal,
        // as the readings before and after the second copy are compared.
        ASSERT_TRUE(first.readByte(ready));
        ASSERT_EQ(ready, 'r');
        const std::string journalBefore = folder.read("zanto.dat.journal");
        {
            FakeTimer second(folder.path(), morning);
            EXPECT_FALSE(second.startUp()) << "the racing copy holds the folder";
            ASSERT_EQ(second.fake.boxes().shown().size(), 1u);
            EXPECT_TRUE(shown(second, "Zanto \xE8 gi\xE0 aperto in questa cartella"));
            EXPECT_FALSE(shown(second, "sessione interrotta")) << "a live journal is not taken";
        }
        EXPECT_EQ(folder.read("zanto.dat.journal"), journalBefore);
        // Killed, it can neither save nor tidy up: the journal stays and the system lets go of the
        // lock.
        ASSERT_TRUE(first.kill());
    }
    FakeTimer next(folder.path(), morning);
    ASSERT_TRUE(next.startUp()) << "the lock went with the killed copy";
    EXPECT_TRUE(shown(next, "sessione interrotta"));
    EXPECT_TRUE(next.logText().starts_with("START>14-03-2003 10:25:00\r\nSTOP  1]     1.4"));
}

#ifndef _WIN32
// Read-only folders for an ordinary user and a disk filling up are made with POSIX calls here
// (setuid, RLIMIT_FSIZE); the journal's fallback itself is the same code on Windows.

// The working folder read-only for the user who runs the timer (an ordinary user: root may
// write anywhere), with the user's state folder writable.
class ReadOnlyFolderTest : public ::testing::Test {
  protected:
    // When the tests run as root the child changes to another user, so the state folder is open to
    // everybody and its parent can be passed through. The race folder loses its write permission
    // for its owner as well.
    ReadOnlyFolderTest() {
        std::filesystem::create_directories(state);
        ::chmod(stateHome.path().c_str(), 0755);
        ::chmod(state.c_str(), 0777);
        ::chmod(folder.path().c_str(), 0555);
    }
    // Gives the write permission back before the members are destroyed: files in a folder without
    // it could not be deleted by an ordinary user.
    ~ReadOnlyFolderTest() override { ::chmod(folder.path().c_str(), 0755); }

    TimerSettings settings() const {
        TimerSettings s = withoutStartSplash();
        s.stateFolder = state;
        return s;
    }
    // Runs `race` in a child process as an ordinary user; its result is the child's.
    ::testing::AssertionResult asOrdinaryUser(const std::function<int()>& race,
                                              bool killed = false) {
        const pid_t child = ::fork();
        if (child < 0) {
            return ::testing::AssertionFailure() << "no fork";
        }
        if (child == 0) {
            // The group goes first: after setuid the process is no longer root and could not
            // change it.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                ::_exit(90);
            }
            if (::access(folder.path().c_str(), W_OK) == 0) {
                ::_exit(91);  // the folder is writable after all: the case is not made
            }
            ::_exit(race());
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (killed ? WIFSIGNALED(status) : WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            return ::testing::AssertionSuccess();
        }
        // 90 and 91 come from the setting up above, 10 to 14 from the steps of the race, and a
        // negative number is the raw status of a child ended by a signal.
        return ::testing::AssertionFailure()
               << "child ended with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -status);
    }

    TempFolder folder;
    TempFolder stateHome;
    // Declared after stateHome, whose path it is built from: members are initialised in this
    // order.
    std::filesystem::path state = stateHome.path() / "zanto";
};

TEST_F(ReadOnlyFolderTest, TheLogLivesInTheStateFolderWhateverTheEnding) {
    const std::string log = "START>14-03-2003 10:25:00\r\n" + stopLines(2);
    struct Row {
        const char* what;
        bool archiveWritable;  // zanto.dat exists and may be appended to
        const char* ending;
    } rows[] = {
        {"F, then Ignora", false, "ignore"},
        {"F, then Interrompi, then SIGTERM as the PC shuts down", false, "abort-term"},
        {"zanto.dat writable, killed mid-race", true, "kill"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ::chmod(folder.path().c_str(), 0755);
        // A fresh archive: what the last row's save recorded of its own goes with it.
        std::filesystem::remove(folder.path() / "zanto.dat");
        std::filesystem::remove(folder.path() / "zanto.dat.salvato");
        // Appending needs write permission on the file, not on its folder, so this archive stays
        // writable when the folder is closed again below.
        if (row.archiveWritable) {
            folder.write("zanto.dat", "OLD\r\n");
            ::chmod((folder.path() / "zanto.dat").c_str(), 0666);
        }
        ::chmod(folder.path().c_str(), 0555);
        const std::string ending = row.ending;
        Signal killNow;
        auto race = [&]() -> int {
            FakeTimer timer(folder.path(), morning, settings());
            if (!timer.startUp()) {
                return 10;
            }
            // One box before the first race, naming where the log is kept, only when
            // nothing at all can be written in the folder.
            const bool boxed = shown(timer, "non si pu\xF2 scrivere") &&
                               shown(timer, "\"" + state.string() + "\"");
            // The box must be there exactly when the archive is not writable: with archiveWritable
            // false, boxed has to be true and the count 1; with it true, there is no box at all.
            if (boxed == row.archiveWritable ||
                timer.fake.boxes().shown().size() != (boxed ? 1u : 0u)) {
                return 11;
            }
            if (timer.app.mainWindow().text(control::logCaption) != "Log attuale editabile") {
                return 12;  // the journal found a place: the log is protected
            }
            timer.key(0, 'v');
            timer.key(1000, 's');
            timer.key(2000, 's');
            timer.runUntil(2500);
            if (ending == "kill") {
                killNow.give();
                // Keeps the race going until SIGKILL comes, with no F and so no save.
                timer.runUntil(INT64_MAX);
            }
            // Answered in advance: the box comes up while F is being handled, when the test cannot
            // step in.
            timer.fake.boxes().answerNext(ending == "ignore" ? platform::MessageBoxAnswer::Ignore
                                                             : platform::MessageBoxAnswer::Abort);
            timer.key(3000, 'f');
            timer.runUntil(3500);
            const auto& boxes = timer.fake.boxes().shown();
            if (boxes.empty() || boxes.back().text.find("il log resta in \"" + state.string()) ==
                                     std::string::npos) {
                return 13;  // Ignora says that it throws nothing away
            }
            // The signal must lead to an orderly end: the child has to come back from runToEnd
            // with true, not die of SIGTERM.
            if (ending == "abort-term") {
                ::raise(SIGTERM);
            }
            return timer.runToEnd() ? 0 : 14;
        };
        if (ending == "kill") {
            // Not through asOrdinaryUser, which waits for the child to end by itself; here the
            // parent has to kill it once the stops are made.
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                    ::_exit(90);
                }
                ::_exit(race());
            }
            // False if the child ended before it got to the kill, so a check that failed in the
            // race shows here.
            ASSERT_TRUE(killNow.take());
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
        } else {
            ASSERT_TRUE(asOrdinaryUser(race));
        }
        EXPECT_FALSE(std::filesystem::exists(journalIn(folder.path())));

        // Next start, the folder writable again: the log comes back from the state folder and
        // is saved once.
        ::chmod(folder.path().c_str(), 0755);
        FakeTimer next(folder.path(), morning, settings());
        ASSERT_TRUE(next.startUp());
        EXPECT_TRUE(shown(next, "sessione interrotta"));
        EXPECT_EQ(next.logText(), log);
        next.key(1000, 'f');
        ASSERT_TRUE(next.runToEnd());
        EXPECT_EQ(next.archive(), (row.archiveWritable ? "OLD\r\n" : "") + log + "\r\n");
        // is_empty comes first: in an empty folder the iterator is already the end one, which must
        // not be dereferenced.
        EXPECT_TRUE(std::filesystem::is_empty(state) ||
                    (std::filesystem::directory_iterator(state)->path().extension() == ".lock"))
            << "no journal left in the state folder";
    }
}

TEST(UnprotectedLog, TheCaptionSaysSoFromTheTurnItHappensUntilSpaceIsFree) {
    FakeTimer timer;
    timer.startUp();
    timer.key(0, 'v');
    timer.key(1000, 's');
    ASSERT_TRUE(timer.runUntil(1500));
    auto& window = timer.app.mainWindow();
    EXPECT_EQ(window.text(control::logCaption), "Log attuale editabile");
    const std::string journal = journalIn(timer.working).string();
    {
        // Files can grow no further than the journal's present size, so the next stop cannot be
        // added, as on a full disk. The limit lasts as long as this block.
        FileSizeLimit full(std::filesystem::file_size(journal));
        ::testing::internal::CaptureStderr();
        for (int i = 2; i <= 20; ++i) {
            timer.key(1000 * i, 's');
        }
        ASSERT_TRUE(timer.runUntil(2000 + 1));
        EXPECT_NE(window.text(control::logCaption).find("NON PROTETTO"), std::string::npos)
            << "the turn of the first stop that could not be kept";
        ASSERT_TRUE(timer.runUntil(20500));
        ::testing::internal::GetCapturedStderr();
        EXPECT_NE(window.text(control::logCaption).find("NON PROTETTO"), std::string::npos);
        EXPECT_TRUE(timer.fake.boxes().shown().empty()) << "no box in the middle of a race";
    }
    // No key follows the one of 20 s, so the journal has to catch up by its own check, not with
    // the help of a new stop.
    ASSERT_TRUE(timer.runUntil(21600));  // within a second of the space coming back
    EXPECT_EQ(window.text(control::logCaption), "Log attuale editabile");
    EXPECT_EQ(Journal(journal).read()->log, timer.logText());
    EXPECT_NE(timer.logText().find("STOP 20]"), std::string::npos);
}

#endif  // _WIN32

}  // namespace
}  // namespace zanto::testing
