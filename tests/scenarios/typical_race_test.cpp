/*
 * Runs one race with three finishers, each stopped by a different input, and checks the log, the
 * lane texts, the panel pictures and the archive. The fixture queues the input without turning the
 * loop, so each test picks its moment by how far it lets the clock run: before T the race is still
 * on, after it the lanes stand still.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/control_ids.h"
#include "fake_timer.h"
#include "led/led_text.h"

namespace zanto::testing {
namespace {

using platform::fake::FakeInput;

class TypicalRace : public ::testing::Test {
  protected:
    // Starts at 10:25:00.000; V at 10:25:07, three finishers, T, then F.
    void SetUp() override {
        // Must precede the queued input: it sets the origin that key() and at() add to their
        // times.
        timer.startUp();
        timer.key(7000, 'v');
        timer.key(7000 + 12340, 's');
        timer.key(7000 + 13100, ' ');
        // The buttons are bit masks, so 2 is the second button.
        timer.at(7000 + 15000, FakeInput::joystickButtons(2, 2));
        timer.key(7000 + 20000, 't');
    }

    FakeTimer timer;
};

// Times count from V, and a gap from the finisher before: 13.10 - 12.34 = 0.76 and 15.00 - 13.10 =
// 1.90.
constexpr const char* typicalLog =
    "START>14-03-2003 10:25:07\r\n"
    "STOP  1]    12.34\r\n"
    "STOP  2]    13.10    +0.76 \r\n"
    "STOP  3]    15.00    +1.90 \r\n";

TEST_F(TypicalRace, LogsTheStartAndEveryFinisherWithItsGap) {
    ASSERT_TRUE(timer.runUntil(30000));
    EXPECT_EQ(timer.logText(), typicalLog);
    const RaceState& race = timer.app.raceState();
    EXPECT_NEAR(race.firstFinisherTime, 12.34, 1e-9) << "elapsed of the turn before the S";
    EXPECT_EQ(race.lastStopped, -1) << "T restarts the numbering";
    for (int lane = 0; lane < laneCount; ++lane) {
        EXPECT_EQ(race.laneRunning[lane], 0) << lane;
    }
}

TEST_F(TypicalRace, FinishersKeepTheirTimesWhileTheOthersRunOn) {
    // 14 seconds into the race lies between the second finisher at 13.10 and the third at 15.00,
    // so lanes 0 and 1 stand while lane 2 runs.
    ASSERT_TRUE(timer.runUntil(7000 + 14000));
    Race& race = timer.app.race();
    EXPECT_EQ(race.laneText(0), "   12.34");
    EXPECT_EQ(race.laneText(1), "   13.10");
    EXPECT_EQ(race.laneText(2), "   14.00") << "running lanes show the latest turn's time";
    EXPECT_EQ(race.laneText(9), race.laneText(2));

    // The panel shows exactly those dots over its own background.
    auto& window = timer.mainFakeWindow();
    const LedDisplay& display = timer.app.display();
    for (int lane : {0, 2}) {
        SCOPED_TRACE(lane);
        // A copy of the background, so drawing the expected dots leaves the display's own picture
        // as it was.
        platform::Picture expected = *display.panels().picture(lane);
        renderLedDots(expected, display.glyphs(), race.laneText(lane), laneColour, laneTextSize,
                      noOutline, DotMode::Lit);
        EXPECT_EQ(window.shownPicture(lanePanelId(lane)), expected);
    }
}

TEST_F(TypicalRace, EndButtonAppendsTheLogAndAnEmptyLineToTheArchive) {
    timer.key(40000, 'f');
    ASSERT_TRUE(timer.runToEnd());
    EXPECT_EQ(timer.archive(), std::string(typicalLog) + "\r\n");
}

TEST_F(TypicalRace, SystemCloseSavesTheLogToo) {
    timer.at(40000, FakeInput::systemClose());
    ASSERT_TRUE(timer.runToEnd());
    EXPECT_EQ(timer.archive(), std::string(typicalLog) + "\r\n");
}

}  // namespace
}  // namespace zanto::testing
