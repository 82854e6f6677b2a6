#include "app/run_timer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/timer_app.h"
#include "platform/fake/fake_backend.h"
#include "platform/os/folder_lock.h"
#include "temp_folder.h"
#include "splash/splash_layout.h"

namespace zanto {
namespace {

using platform::fake::FakeInput;

TEST(ContactLine, OneLineOfAtMostSixtyCharactersOrTheDefault) {
    struct Row {
        const char* what;
        std::string setting;
        std::string line;
    } rows[] = {
        {"not set", "", defaultContact},
        {"an address", "segreteria@scuola.example", "segreteria@scuola.example"},
        {"sixty characters", std::string(60, 'x'), std::string(60, 'x')},
        {"longer", std::string(60, 'x') + "yz", std::string(60, 'x')},
        {"line ends and tabs", "a\r\nb\tc", "a  b c"},
        {"accented letters kept", "Niccol\xF2 \x80", "Niccol\xF2 \x80"},
        {"only blanks", "   ", "   "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(contactLine(row.setting), row.line);
    }
}

// The whole program on the fake backend: the splash carries the contact line, the race's log
// reaches the archive of the working folder, and the end button ends the run.
TEST(RunTimer, RunsFromStartUpToTheEndButtonInTheWorkingFolder) {
    testing::TempFolder folder;
    platform::fake::FakeBackend fake({2003, 3, 14, 10, 25, 0, 0});
    std::string splashLine;
    fake.watch([&] {
        if (auto* splash = fake.window(1); splash != nullptr && splashLine.empty()) {
            splashLine = splash->text(splashTextLabel);
        }
    });
    fake.at(20000, FakeInput::keyDown('v'));
    fake.at(20080, FakeInput::keyUp('v'));
    fake.at(22000, FakeInput::keyDown('f'));
    fake.at(22080, FakeInput::keyUp('f'));

    EXPECT_EQ(runTimer(fake, RunSettings{"a\tb@c.d", folder.path()}), 0);

    EXPECT_EQ(splashLine, splashText("a b@c.d"));
    EXPECT_EQ(folder.read("zanto.dat"), "START>14-03-2003 10:25:20\r\n\r\n");
    EXPECT_EQ(fake.topWindow(), nullptr) << "no window is left open";
    EXPECT_FALSE(std::filesystem::exists(folder.path() / TimerApp::lockFileName))
        << "a normal end leaves no lock file";
}

// A session's end that the system will not wait for (Windows): the function runTimer hands the
// backend ends the program before it returns, the log saved; once the timer is gone the backend
// holds no function of it.
TEST(RunTimer, TheSessionsEndSavesTheLogBeforeTheBackendsCallReturns) {
    testing::TempFolder folder;
    platform::fake::FakeBackend fake({2003, 3, 14, 10, 25, 0, 0});
    std::function<void()> endProgram;
    int handedOver = 0;
    RunSettings settings{"", folder.path()};
    settings.onSessionEnd = [&](std::function<void()> handler) {
        endProgram = std::move(handler);
        ++handedOver;
    };
    fake.at(20000, FakeInput::keyDown('v'));
    fake.at(20080, FakeInput::keyUp('v'));
    // Only if the session's end did not end the program.
    fake.at(30000, FakeInput::keyDown('f'));
    fake.at(30080, FakeInput::keyUp('f'));
    std::string archiveAfterTheCall;
    bool ended = false;
    fake.watch([&] {
        if (!ended && fake.clock().monotonicMs() >= 21000 && endProgram) {
            ended = true;
            endProgram();
            archiveAfterTheCall = folder.read("zanto.dat");
        }
    });

    EXPECT_EQ(runTimer(fake, settings), 0);

    EXPECT_TRUE(ended);
    EXPECT_EQ(archiveAfterTheCall, "START>14-03-2003 10:25:20\r\n\r\n");
    EXPECT_EQ(handedOver, 2);
    EXPECT_FALSE(endProgram) << "the backend is left no function of a timer that is gone";
    EXPECT_EQ(fake.topWindow(), nullptr);
}

// A second copy in a held folder: its refusal is the process's exit code, and nothing was said
// or written.
TEST(RunTimer, EndsWithOneWhenAnotherTimerHoldsTheWorkingFolder) {
    testing::TempFolder folder;
    platform::LockAttempt other = platform::lockFile(folder.path() / TimerApp::lockFileName);
    ASSERT_EQ(other.outcome, platform::LockAttempt::Outcome::Held) << other.reason;
    platform::fake::FakeBackend fake({2003, 3, 14, 10, 25, 0, 0});

    EXPECT_EQ(runTimer(fake, RunSettings{"", folder.path()}), 1);

    EXPECT_EQ(fake.boxes().shown().size(), 1u);
    EXPECT_TRUE(fake.speechEngine().spoken().empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "zanto.dat"));
}

}  // namespace
}  // namespace zanto
