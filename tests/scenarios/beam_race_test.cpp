#include <gtest/gtest.h>

#include <vector>

#include "beam_course.h"
#include "fake_timer.h"

namespace zanto::testing {
namespace {

constexpr std::int64_t startMs = 1000;
constexpr int whopMs = 80;

// Ten runners timed by the beam alone, some of them close behind the one before: every crossing
// is recorded, within one poll of the joystick and one turn of the loop. The whop here is longer
// than the shipped one: no time may depend on how long the cue sounds.
TEST(BeamRace, EveryCrossingIsTimedWithinOnePollOfTheTruth) {
    const BeamCourse course =
        BeamCourse::withGaps(startMs + 9'870, 150, {20, 50, 100, 20, 400, 35, 20, 1'000, 50});
    FakeTimer t;
    t.fake.sounds().setDurationMs("whop", 120);
    t.fake.joystickDevice().setAxisSignal(course.signal());
    t.startUp();
    t.key(startMs, 'v');
    ASSERT_TRUE(t.runUntil(course.breaksMs.back() + 1'000));

    const std::vector<int> recorded = stopTimesInHundredths(t.logText());
    ASSERT_EQ(recorded.size(), course.breaksMs.size()) << t.logText();
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const std::int64_t trueMs = course.breaksMs[i] - startMs;
        // Shown to the hundredth: up to 5 ms either way on top of the detection delay.
        EXPECT_GE(recorded[i] * 10, trueMs - 5);
        EXPECT_LE(recorded[i] * 10, trueMs + 12 + 5);
    }
    EXPECT_EQ(t.app.raceState().laneRunning[9], 0);
}

// While the beam stays broken the operator hears whole whops one after the other, never a
// whop cut off by the next reading.
TEST(BeamRace, ABrokenBeamSoundsAsARunOfWholeWhops) {
    FakeTimer t;
    t.fake.sounds().setDurationMs("whop", whopMs);
    t.fake.joystickDevice().setAxisSignal(BeamCourse::withGaps(2'000, 400, {}).signal());
    t.startUp();
    ASSERT_TRUE(t.runUntil(3'000));

    const auto& played = t.fake.sounds().played();
    ASSERT_GE(played.size(), 5u);
    ASSERT_LE(played.size(), 6u);
    for (std::size_t i = 1; i < played.size(); ++i) {
        EXPECT_GE(played[i].atMs - played[i - 1].atMs, whopMs);
        EXPECT_LE(played[i].atMs - played[i - 1].atMs, whopMs + 10);
    }
}

}  // namespace
}  // namespace zanto::testing
