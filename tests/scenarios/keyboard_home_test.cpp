#include <gtest/gtest.h>

#include <string>

#include "app/control_ids.h"
#include "fake_timer.h"
#include "platform/fake/fake_window.h"
#include "text_search.h"

namespace zanto::testing {
namespace {

std::string lastLine(const std::string& text) {
    const auto end = text.rfind("\r\n");
    if (end == std::string::npos) {
        return text;
    }
    const auto begin = text.rfind("\r\n", end - 1);
    return text.substr(begin == std::string::npos ? 0 : begin + 2,
                       end - (begin == std::string::npos ? 0 : begin + 2));
}

TEST(KeyboardHome, SpaceAfterAMouseClickOnVStopsTheFirstFinisher) {
    FakeTimer timer;
    timer.startUp();
    timer.click(1000, control::startButton);
    timer.key(3000, ' ');
    ASSERT_TRUE(timer.runUntil(4000));
    EXPECT_EQ(timer.logText(), "START>14-03-2003 10:25:01\r\nSTOP  1]     2.00\r\n");
    EXPECT_EQ(timer.app.mainWindow().focus(), control::stopButton);
}

TEST(KeyboardHome, SpaceAfterAMouseClickOnAStopsInsteadOfResettingAgain) {
    FakeTimer timer;
    timer.startUp();
    timer.key(1000, 'v');
    timer.key(3000, ' ');
    timer.click(4000, control::resetButton);  // the operator means it: a reset
    timer.key(5000, ' ');
    ASSERT_TRUE(timer.runUntil(6000));
    EXPECT_EQ(countOf(timer.logText(), "START>"), 1);
    EXPECT_EQ(countOf(timer.logText(), "STOP  1]"), 2) << timer.logText();
    EXPECT_EQ(lastLine(timer.logText()).rfind("STOP  1]", 0), 0u) << timer.logText();
}

// A mouse click on any button of the column leaves the keyboard on S: the space bar that
// follows stops a finisher, whatever the button did.
TEST(KeyboardHome, EveryButtonOfTheColumnGivesTheKeyboardBackToS) {
    struct Row {
        const char* what;
        int button;
        std::int64_t spaceAtMs;  // after what the click started has finished
        int starts;              // start lines in the log at the end
    } rows[] = {
        {"A reset", control::resetButton, 5000, 1},
        {"V start", control::startButton, 5000, 2},
        {"P spoken start", control::spokenStartButton, 30000, 2},
        {"T stop all", control::stopAllButton, 12000, 1},
        {"X false start", control::falseStartButton, 12000, 1},
        {"B beep", control::beepToggle, 5000, 1},
        {"Info, while it is up", control::infoButton, 5000, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FakeTimer timer;
        timer.startUp();
        timer.key(1000, 'v');
        timer.click(3000, row.button);
        timer.key(row.spaceAtMs, ' ');
        ASSERT_TRUE(timer.runUntil(row.spaceAtMs + 1000));
        const std::string log = timer.logText();
        EXPECT_EQ(countOf(log, "START>"), row.starts) << log;
        EXPECT_EQ(countOf(log, "STOP"), 1) << log;
        EXPECT_EQ(lastLine(log).rfind("STOP  1]", 0), 0u) << log;
        EXPECT_EQ(timer.app.mainWindow().focus(), control::stopButton);
    }
}

// A press on A let go off it resets nothing; the button took the focus on the press, and the
// space that follows must still stop a finisher, not reset.
TEST(KeyboardHome, APressOnAButtonLetGoOffItLeavesTheKeyboardOnS) {
    FakeTimer timer;
    timer.startUp();
    timer.key(1000, 'v');
    timer.at(2000, platform::fake::FakeInput::pressOff(control::resetButton));
    timer.key(3000, ' ');
    ASSERT_TRUE(timer.runUntil(4000));
    EXPECT_EQ(timer.logText(), "START>14-03-2003 10:25:01\r\nSTOP  1]     2.00\r\n");
    EXPECT_EQ(timer.app.raceState().laneRunning[1], 1) << "no reset";
}

TEST(KeyboardHome, TabMovesTheKeyboardNowhere) {
    FakeTimer timer;
    timer.startUp();
    timer.key(1000, 'v');
    timer.click(2000, control::startButton);
    timer.key(2500, '\t');
    timer.key(4000, ' ');  // still on S
    timer.click(5000, control::logBox);
    timer.key(5500, '\t');
    timer.key(6000, 's');  // still in the log box: typed
    ASSERT_TRUE(timer.runUntil(7000));
    EXPECT_EQ(timer.logText(),
              "START>14-03-2003 10:25:01\r\nSTART>14-03-2003 10:25:02\r\nSTOP  1]     2.00\r\nS");
    EXPECT_EQ(timer.app.mainWindow().focus(), control::logBox);
}

TEST(KeyboardHome, EscFromTheLogBoxRunsNothingAndSpaceThenStops) {
    FakeTimer timer;
    timer.startUp();
    timer.key(1000, 'v');
    timer.click(2000, control::logBox);
    for (char c : std::string("rossi\r")) {
        timer.key(2100, c);
    }
    timer.key(2500, '\x1b');
    timer.key(3500, '\x1b');  // on S already: nothing
    timer.key(4000, ' ');
    ASSERT_TRUE(timer.runUntil(5000));
    EXPECT_EQ(timer.logText(), "START>14-03-2003 10:25:01\r\nROSSI\r\nSTOP  1]     3.00\r\n");
    EXPECT_EQ(timer.app.raceState().laneRunning[1], 1) << "the race runs on";
    EXPECT_EQ(timer.app.mainWindow().focus(), control::stopButton);
}

TEST(KeyboardHome, EscFromTheArchiveListGivesTheKeyboardBackToo) {
    FakeTimer timer;
    timer.startUp();
    timer.click(1000, control::archiveList);
    timer.key(1500, '\x1b');
    timer.key(2000, 'v');
    ASSERT_TRUE(timer.runUntil(3000));
    EXPECT_EQ(timer.logText(), "START>14-03-2003 10:25:02\r\n");
}

// The log caption turns yellow while lanes run and the log box has the keyboard, and only then.
TEST(KeyboardHome, LogCaptionShowsTypingDuringARace) {
    constexpr platform::Rgb white = platform::rgb(255, 255, 255);
    constexpr platform::Rgb yellow = platform::rgb(255, 220, 40);
    FakeTimer timer;
    timer.startUp();
    auto caption = [&] { return timer.mainFakeWindow().textColour(control::logCaption); };
    timer.click(1000, control::logBox);
    ASSERT_TRUE(timer.runUntil(1500));
    EXPECT_EQ(caption(), white) << "no race runs";
    timer.key(2000, 'v', true);
    ASSERT_TRUE(timer.runUntil(2500));
    EXPECT_EQ(caption(), yellow);
    timer.key(3000, '\x1b');
    ASSERT_TRUE(timer.runUntil(3500));
    EXPECT_EQ(caption(), white);
    timer.click(4000, control::logBox);
    ASSERT_TRUE(timer.runUntil(4500));
    EXPECT_EQ(caption(), yellow);
    timer.key(5000, 't', true);  // every lane stops
    ASSERT_TRUE(timer.runUntil(9000));
    EXPECT_EQ(caption(), white);
    EXPECT_EQ(timer.mainFakeWindow().text(control::logCaption), "Log attuale editabile");
}

}  // namespace
}  // namespace zanto::testing
