#include <gtest/gtest.h>

#include <string>

#include "app/control_ids.h"
#include "fake_timer.h"
#include "text_search.h"

namespace zanto::testing {
namespace {

using platform::fake::FakeInput;

class Keyboard : public ::testing::Test {
  protected:
    void SetUp() override { timer.startUp(); }
    FakeTimer timer;
};

TEST_F(Keyboard, LettersOnAButtonClickTheirButtons) {
    timer.key(1000, 'v');
    timer.key(3000, 's');
    timer.key(4000, 't');  // stop all: the numbering starts again
    timer.key(5000, 's');
    timer.key(6000, 'a');  // reset: every lane back to zero
    ASSERT_TRUE(timer.runUntil(7000));
    EXPECT_EQ(timer.logText(),
              "START>14-03-2003 10:25:01\r\nSTOP  1]     2.00\r\nSTOP  1]     1.00\r\n");
    EXPECT_EQ(timer.app.race().laneText(0), "    0.00");
    EXPECT_EQ(timer.app.mainWindow().focus(), control::stopButton) << "letters move no focus";
}

TEST_F(Keyboard, TypedInTheLogBoxALetterIsOnlyTypedInCapitals) {
    timer.key(1000, 'v');
    timer.click(2000, control::logBox);
    for (char c : std::string("t ok\xe8")) {
        timer.key(2100, c);
    }
    timer.key(2200, '\r');
    ASSERT_TRUE(timer.runUntil(3000));
    EXPECT_EQ(timer.logText(), "START>14-03-2003 10:25:01\r\nT OK\xc8\r\n");
    EXPECT_EQ(timer.app.raceState().laneRunning[0], 1) << "T did not stop the race";
}

TEST_F(Keyboard, AltLetterWorksFromTheLogBox) {
    timer.click(500, control::logBox);
    timer.key(1000, 'v', true);
    timer.key(2500, 's', true);
    ASSERT_TRUE(timer.runUntil(3000));
    EXPECT_EQ(timer.logText(), "START>14-03-2003 10:25:01\r\nSTOP  1]     1.50\r\n");
}

TEST_F(Keyboard, SpaceStopsAfterAMouseClickOnAnyButton) {
    timer.click(1000, control::startButton);
    timer.key(2000, ' ');  // the keyboard went back to stop: the first finisher
    timer.click(3000, control::stopButton);
    timer.key(4000, ' ');
    ASSERT_TRUE(timer.runUntil(5000));
    EXPECT_EQ(countOf(timer.logText(), "START>"), 1);
    EXPECT_EQ(countOf(timer.logText(), "STOP  3]"), 1) << timer.logText();
    EXPECT_EQ(timer.app.mainWindow().focus(), control::stopButton);
}

TEST_F(Keyboard, EnterOnAButtonClicksItAndElsewhereTheDefaultButton) {
    timer.key(1000, '\r');  // focus on stop: stops
    timer.click(2000, control::beepToggle);
    timer.key(3000, '\r');  // the keyboard went back to stop: stops again
    timer.click(4000, control::archiveList);
    timer.key(5000, '\r');  // in the list: "Info", which changes nothing in the race
    ASSERT_TRUE(timer.runUntil(6000));
    EXPECT_EQ(timer.logText(), "STOP  1]     1.00\r\nSTOP  2]     3.00    +2.00 \r\n");
    EXPECT_FALSE(timer.app.mainWindow().checked(control::beepToggle));
}

// Ctrl with each command letter, with a button and with the log box focused: no race is started,
// stopped or reset, nothing is typed and the program does not end.
TEST_F(Keyboard, CtrlLettersClickNoButton) {
    timer.key(1000, 'v');
    std::int64_t at = 3000;
    for (int focus : {control::stopButton, control::logBox}) {
        timer.click(at, focus);  // the click on the stop button is the one stop
        for (char letter : std::string("avpstxbf")) {
            at += 100;
            timer.at(at, FakeInput::controlKeyDown(letter));
            timer.at(at + 50, FakeInput::keyUp(letter));
        }
        at += 1000;
    }
    ASSERT_TRUE(timer.runUntil(at)) << "Ctrl+F must not end the program";
    EXPECT_EQ(timer.logText(), "START>14-03-2003 10:25:01\r\nSTOP  1]     2.00\r\n");
    EXPECT_EQ(timer.app.raceState().laneRunning[1], 1) << "the race runs on";
    EXPECT_EQ(timer.app.race().laneText(0), "    2.00") << "no reset";
    EXPECT_TRUE(timer.app.mainWindow().checked(control::beepToggle)) << "Ctrl+B toggles nothing";
}

TEST_F(Keyboard, AHeldKeyStopsOnceAndAtThePress) {
    timer.key(1000, 'v');
    timer.holdKey(5000, ' ', 1500);
    ASSERT_TRUE(timer.runUntil(8000));
    EXPECT_EQ(timer.logText(), "START>14-03-2003 10:25:01\r\nSTOP  1]     4.00\r\n");
}

}  // namespace
}  // namespace zanto::testing
