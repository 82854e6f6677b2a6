/*
 * Checks what the timer says and plays, and when: the greeting, the announced times, the false
 * start's cue and the spoken start with its two random pauses. Keys, clicks and joystick input are
 * scheduled on a fake clock, and the fake speech engine and sound player record what reached them.
 * Input times count from the timer's origin, while recorded sound times count from the backend's
 * own zero, so originMs() converts between the two. The pauses are drawn anew for each start, so
 * expected moments are built from lastPausesMs() after the run.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "beam_course.h"
#include "fake_timer.h"
#include "led/rounding.h"

namespace zanto::testing {
namespace {

using platform::fake::FakeInput;

// Without an engine the greeting cannot be heard, but the attempt shows a message box. The order
// of the two boxes therefore gives the order of the joystick check and the greeting. Both devices
// have to be set up before startUp(), which runs the two steps.
TEST(Voice, GreetingIsSpokenAtStartUpAfterTheJoystickCheck) {
    FakeTimer timer;
    timer.fake.joystickDevice().setDeviceCount(0);
    timer.fake.speechEngine().setInstalled(false);
    timer.startUp();
    ASSERT_EQ(timer.fake.boxes().shown().size(), 2u);
    EXPECT_EQ(timer.fake.boxes().shown()[0].text, "No joysticks!!!");
    EXPECT_EQ(timer.fake.boxes().shown()[1].text, "Installare il programma lhttsiti.exe");
    EXPECT_EQ(timer.fake.speechEngine().calls().front(), "create Speech.VoiceText.1");
}

TEST(Voice, StopAllSpeaksTheFirstFinishersTimeAfterTheStateHasChanged) {
    FakeTimer timer;
    timer.startUp();
    timer.key(0, 'v');
    timer.key(12340, 's');
    timer.key(15000, 't');
    ASSERT_TRUE(timer.runUntil(17000));
    // The spoken time is padded to five characters, as " 0.00" in the next test shows, and the
    // lane's text to eight.
    EXPECT_EQ(timer.fake.speechEngine().spoken(), (std::vector<std::string>{"zanto 4", "12.34"}));
    EXPECT_EQ(timer.app.raceState().lastStopped, -1);
    EXPECT_EQ(timer.app.race().laneText(0), "   12.34");
}

TEST(Voice, FalseStartSpeaksThenPlaysItsCueWithoutWaiting) {
    FakeTimer timer;
    timer.startUp();
    timer.key(0, 'v');
    timer.key(3000, 'x');
    ASSERT_TRUE(timer.runUntil(5000));
    // Nobody had finished when X was pressed, so the time announced is zero and not the 3 seconds
    // since the start.
    EXPECT_EQ(timer.fake.speechEngine().spoken(), (std::vector<std::string>{"zanto 4", " 0.00"}));
    const auto& played = timer.fake.sounds().played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].name, "falsa");
    // With the async flag the call returns at once, so the cue does not hold up the thread.
    EXPECT_EQ(played[0].flags, platform::sound::async);
    EXPECT_EQ(timer.app.raceState().laneRunning[0], 0);
}

// The spoken start: the two commands, the two pauses, the shot and the start.
class SpokenStartTest : public ::testing::Test {
  protected:
    // The speaking time is set before startUp(), so the greeting already takes as long as the
    // later commands.
    SpokenStartTest() {
        timer.fake.speechEngine().setSpeakingMs(speakingMs);
        timer.startUp();
    }

    static constexpr int speakingMs = 750;  // each command returns 800 ms after its request
    FakeTimer timer;
};

TEST_F(SpokenStartTest, CommandsPausesShotAndStartInOrder) {
    const std::int64_t pressed = 1000;
    timer.click(pressed, control::spokenStartButton);
    // The longest start takes 800 + 2500 + 800 + 3000 = 7100 ms, so 20 seconds always cover it.
    ASSERT_TRUE(timer.runUntil(pressed + 20000));

    const auto& pauses = timer.app.spokenStart().lastPausesMs();
    EXPECT_GE(pauses[0], 2000);
    EXPECT_LE(pauses[0], 2500);
    EXPECT_GE(pauses[1], 1000);
    EXPECT_LE(pauses[1], 3000);
    EXPECT_EQ(timer.fake.speechEngine().spoken(),
              (std::vector<std::string>{"zanto 4", "ai vostri posti", "pronti"}));

    const auto& played = timer.fake.sounds().played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].name, "pistola3.wav");
    EXPECT_EQ(played[0].flags, platform::sound::async);
    // The shot sounds after both commands and both pauses, and the race is timed from it.
    const std::int64_t shotMs = played[0].atMs - timer.originMs();
    // With pauses of 2200 and 1500 ms, for example, the shot falls at 1000 + 800 + 2200 + 800 +
    // 1500 = 6300 ms.
    EXPECT_EQ(shotMs, pressed + 800 + pauses[0] + 800 + pauses[1]);
    // Race times are seconds since midnight: 10:25 is 37500, and the backend's zero falls on it.
    // That is why atMs is used here without taking the origin off.
    const double shotSeconds = 10 * 3600 + 25 * 60 + played[0].atMs / 1000.0;
    EXPECT_NEAR(timer.app.raceState().raceStart, shotSeconds, 1e-6);
    for (int lane = 0; lane < laneCount; ++lane) {
        EXPECT_EQ(timer.app.raceState().laneRunning[lane], 1);
    }
}

TEST_F(SpokenStartTest, EachStartDrawsItsOwnPauses) {
    std::set<std::array<int, 2>> seen;
    for (int start = 0; start < 4; ++start) {
        // Each start is over within 0.8 + 2.5 + 0.8 + 3.0 seconds.
        timer.click(start * 8000, control::spokenStartButton);
        ASSERT_TRUE(timer.runUntil(start * 8000 + 7500));
        seen.insert(timer.app.spokenStart().lastPausesMs());
    }
    // The set drops equal pairs, so a repeated pair would leave fewer than four. Two starts may
    // still share one of their pauses.
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(SpokenStartTest, StartDuringARaceResetsEveryPanelAtOnceAndLogsOnlyTheNewStart) {
    timer.key(0, 'v');
    timer.key(4000, 's');
    ASSERT_TRUE(timer.runUntil(5000));
    const std::string before = timer.logText();

    // What the panels show and which lanes run while each command is spoken.
    std::vector<std::string> whileSpeaking;
    // The callback runs while the spoken start is under way, so it catches the panels and lanes as
    // they are at each command, which the state after the run could no longer show.
    timer.fake.speechEngine().onSpeak([this, &whileSpeaking](const std::string& text) {
        std::string seen = text + ":";
        for (int lane = 0; lane < laneCount; ++lane) {
            seen += " " + timer.app.race().laneText(lane) + "/" +
                    std::to_string(timer.app.raceState().laneRunning[lane]);
        }
        whileSpeaking.push_back(seen);
    });
    // The value is a bit mask: 8 is bit 3, counted from 0, hence the fourth button.
    timer.at(5000, FakeInput::joystickButtons(8, 8));  // button 4 alone
    ASSERT_TRUE(timer.runUntil(20000));

    std::string zeroes;
    for (int lane = 0; lane < laneCount; ++lane) {
        // One space separates the lanes, then come the eight characters of "    0.00" and the 0 of
        // a lane that is not running.
        zeroes += "     0.00/0";
    }
    EXPECT_EQ(whileSpeaking,
              (std::vector<std::string>{"ai vostri posti:" + zeroes, "pronti:" + zeroes}));
    const std::string added = timer.logText().substr(before.size());
    EXPECT_EQ(timer.logText().substr(0, before.size()), before);
    EXPECT_TRUE(added.starts_with("START>14-03-2003 10:25:")) << added;
    // The seconds depend on the pauses: pressed at 5.0 s, the start comes between 9.6 and 12.1 s
    // after the origin. Only the length is compared, which is enough to show that a single line
    // was added; the 08 is a filler.
    EXPECT_EQ(added.size(), std::string("START>14-03-2003 10:25:08\r\n").size()) << added;
    EXPECT_EQ(timer.fake.sounds().played().back().name, "pistola3.wav");
}

TEST_F(SpokenStartTest, WithoutSpeechTheMessagesComeAndTheShotAndStartStillHappen) {
    // The engine is removed after startUp(), so the greeting caused no box and the two boxes
    // belong to the two commands.
    timer.fake.speechEngine().setInstalled(false);
    timer.click(0, control::spokenStartButton);
    ASSERT_TRUE(timer.runUntil(10000));
    std::vector<std::string> texts;
    for (const auto& box : timer.fake.boxes().shown()) {
        texts.push_back(box.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Installare il programma lhttsiti.exe",
                                               "Installare il programma lhttsiti.exe"}));
    const auto& pauses = timer.app.spokenStart().lastPausesMs();
    ASSERT_EQ(timer.fake.sounds().played().size(), 1u);
    // Commands that cannot be spoken take no time, so only the two pauses lie between the click
    // and the shot.
    EXPECT_EQ(timer.fake.sounds().played()[0].atMs, timer.originMs() + pauses[0] + pauses[1]);
    EXPECT_EQ(timer.app.raceState().laneRunning[9], 1);
}

// The stops wait for the countdown to end and are handled after the start, but each is timed
// when it was pressed: before the shot, so their race times are negative.
TEST_F(SpokenStartTest, StopPressedDuringTheCountdownStopsTheNewRaceTimedWhenPressed) {
    timer.key(0, 'p');
    timer.key(1500, 's');  // while "ai vostri posti" sounds
    timer.key(3500, 's');  // during the first pause
    ASSERT_TRUE(timer.runUntil(15000));
    const std::string log = timer.logText();
    const auto start = log.find("START>");
    ASSERT_NE(start, std::string::npos) << log;
    EXPECT_EQ(start, 0u) << "nothing was handled before the start: " << log;
    ASSERT_EQ(timer.fake.sounds().played().size(), 1u);
    const std::int64_t shotMs = timer.fake.sounds().played()[0].atMs - timer.originMs();
    // Makes sure both stops came before the shot, which cannot sound earlier than 800 + 2000 + 800
    // + 1000 = 4600 ms.
    ASSERT_GT(shotMs, 3500);
    // Turns milliseconds into the log's hundredths. With a shot at 5100 ms, the stop pressed at
    // 1500 gives -3600 ms, so -360, and the one at 3500 gives -160.
    const auto hundredths = [](std::int64_t ms) {
        return static_cast<int>(roundHalfEven(static_cast<long double>(ms) / 10));
    };
    EXPECT_EQ(stopTimesInHundredths(log),
              (std::vector<int>{hundredths(1500 - shotMs), hundredths(3500 - shotMs)}))
        << log;
}

}  // namespace
}  // namespace zanto::testing
