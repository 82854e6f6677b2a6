#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/control_ids.h"
#include "beam_course.h"
#include "fake_timer.h"
#include "led/led_text.h"

namespace zanto::testing {
namespace {

using platform::fake::FakeInput;

// Every start and stop is timed at its input, whatever held the thread when it was made: here
// the spoken time of a false start. The order of handling stays: the start pressed during the
// speech still takes effect after it, but counts from its own moment.
TEST(InputTime, StartsAndStopsMadeDuringTheSpokenTimeAreTimedWhenTheyWereMade) {
    struct Row {
        const char* how;
        std::function<void(FakeTimer&, std::int64_t)> stop;
    };
    const Row rows[] = {
        {"key", [](FakeTimer& t, std::int64_t ms) { t.key(ms, 's'); }},
        {"click", [](FakeTimer& t, std::int64_t ms) { t.click(ms, control::stopButton); }},
        {"joystick",
         [](FakeTimer& t, std::int64_t ms) {
             t.at(ms, FakeInput::joystickButtons(2, 2));
             t.at(ms + 60, FakeInput::joystickButtons(0, 2));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        FakeTimer t;
        t.fake.speechEngine().setSpeakingMs(2000);
        t.startUp();
        t.key(0, 'v');
        row.stop(t, 1000);
        t.key(2000, 'x');  // the false start speaks " 1.00" until about 4.1 s
        t.key(2300, 'v');
        row.stop(t, 2830);
        row.stop(t, 3500);
        ASSERT_TRUE(t.runUntil(8000));
        ASSERT_GE(t.nowMs(), 4100) << "the speech held the thread";
        EXPECT_EQ(stopTimesInHundredths(t.logText()), (std::vector<int>{100, 53, 120}))
            << t.logText();
        EXPECT_NEAR(t.app.raceState().firstFinisherTime, 0.53, 1e-9);
        // Both frozen panels show what the log says.
        EXPECT_EQ(t.app.race().laneText(0), "    0.53");
        EXPECT_EQ(t.app.race().laneText(1), "    1.20");
    }
}

// A start whose handling waited behind the spoken time of a false start into the next second,
// or the next day, names in its start line the second it was pressed in: the line and the
// recorded start are the same moment.
TEST(InputTime, TheStartLineShowsTheSecondTheStartWasPressedIn) {
    struct Row {
        const char* what;
        platform::LocalTime start;
        const char* line;  // the start line of the V pressed at hh:mm:59.900
    };
    const Row rows[] = {
        {"the next second", {2003, 3, 14, 10, 24, 58, 0}, "START>14-03-2003 10:24:59"},
        {"the next day", {2003, 12, 31, 23, 59, 58, 0}, "START>31-12-2003 23:59:59"},
        {"the next day, a leap day", {2004, 2, 28, 23, 59, 58, 0}, "START>28-02-2004 23:59:59"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FakeTimer t(row.start);
        t.startUp();
        t.fake.speechEngine().setSpeakingMs(2000);
        const platform::LocalTime origin = t.fake.fakeClock().localTime();
        ASSERT_EQ(origin.second, 58) << "the greeting took longer than this table allows";
        const std::int64_t pressMs = 1900 - origin.millisecond;
        t.key(0, 'v');
        t.key(pressMs - 300, 'x');  // speaks " 0.00" for 2 s
        t.key(pressMs, 'v');
        t.key(pressMs + 530, 's');
        ASSERT_TRUE(t.runUntil(pressMs + 4000));
        const std::string log = t.logText();
        const auto lastStart = log.rfind("START>");
        ASSERT_NE(lastStart, std::string::npos) << log;
        EXPECT_EQ(log.substr(lastStart), std::string(row.line) + "\r\nSTOP  1]     0.53\r\n");
        EXPECT_NE(t.fake.fakeClock().localTime().second, 59) << "the start was handled later";
    }
}

// A stop falls between two pictures of the screen; the lane it freezes is drawn again with the
// recorded time, so the panel and the log agree.
TEST(InputTime, AFrozenPanelShowsTheRecordedTimeEvenIfItNeverShowedIt) {
    FakeTimer t;
    t.fake.setRefreshIntervalMs(17);
    t.startUp();
    t.key(0, 'v');
    t.key(1234, 's');
    ASSERT_TRUE(t.runUntil(1300));
    EXPECT_EQ(stopTimesInHundredths(t.logText()), std::vector<int>{123});
    EXPECT_EQ(t.app.race().laneText(0), "    1.23");
    platform::Picture expected = *t.app.display().panels().picture(0);
    renderLedDots(expected, t.app.display().glyphs(), "    1.23", laneColour, laneTextSize,
                  noOutline, DotMode::Lit);
    EXPECT_EQ(t.mainFakeWindow().shownPicture(lanePanelId(0)), expected);
}

// With nothing to do the loop waits for the next due moment instead of turning every
// millisecond: the clock tick and the journal's check, once a second each.
TEST(InputTime, AnIdleLoopTurnsAFewTimesASecond) {
    FakeTimer t;
    t.startUp();
    int turns = 0;
    while (t.nowMs() < 60'000) {
        ASSERT_TRUE(t.app.turn());
        ++turns;
    }
    EXPECT_LE(turns, 4 * 60);
    EXPECT_GE(turns, 60) << "the clock panel still ticks every second";
}

// Ten running lanes: a new picture for every refresh of the screen, and no more.
TEST(InputTime, RunningLanesAreComposedOncePerRefreshOfTheScreen) {
    FakeTimer t;
    t.fake.setRefreshIntervalMs(17);
    t.startUp();
    t.key(0, 'v');
    ASSERT_TRUE(t.runUntil(1000));
    const auto composedBefore = t.app.display().compositions();
    ASSERT_TRUE(t.runUntil(2020));
    const auto composed = t.app.display().compositions() - composedBefore;
    EXPECT_GE(composed, 10 * 59);
    EXPECT_LE(composed, 10 * 61);
}

}  // namespace
}  // namespace zanto::testing
