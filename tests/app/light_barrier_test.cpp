/*
 * Sends joystick positions through the input queue and checks what the light barrier makes of
 * them: the label, the sounds, the stops in the log and the level remembered for the next reading.
 * The table expects a sound for a level above 50 while the beep is on, and a stop when such a
 * level also differs from the previous one by more than 50, upwards or downwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/control_ids.h"
#include "fake_timer.h"

namespace zanto::testing {
namespace {

using platform::fake::FakeInput;

int countStops(const std::string& log) {
    int stops = 0;
    for (auto at = log.find("STOP"); at != std::string::npos; at = log.find("STOP", at + 1)) {
        ++stops;
    }
    return stops;
}

// Two readings through the queue: the first sets the previous level, the second is judged.
TEST(LightBarrier, JudgesEachReadingAgainstThresholdAndJump) {
    // The level is x divided by 256 without remainder: 12800 gives 50 and 65535 gives 255. From
    // level 10, a reading of 60 differs by 50 and only sounds, while 61 differs by 51 and also
    // stops.
    struct Row {
        const char* what;
        int firstX;  // -1: the judged reading is the very first
        int x;
        bool beep;
        const char* label;
        int whops;
        int stops;
        int previous;
    } rows[] = {
        {"x below 256 is level 0", -1, 255, true, "Lux 0", 0, 0, 0},
        {"full scale is level 255; a first reading jumps from 0", -1, 65535, true, "Lux 255", 1, 1,
         255},
        {"12800 is exactly the threshold: not above it", -1, 12800, true, "Lux 50", 0, 0, 50},
        {"a jump of exactly 50 stops nothing", 10 * 256, 60 * 256, true, "Lux 60", 1, 0, 60},
        {"a jump of 51 stops", 10 * 256, 61 * 256, true, "Lux 61", 1, 1, 61},
        {"a fall to the threshold is silent", 200 * 256, 50 * 256, true, "Lux 50", 0, 0, 50},
        {"a fall that stays above it stops", 200 * 256, 100 * 256, true, "Lux 100", 1, 1, 100},
        {"a level that stays high only sounds", 200 * 256, 210 * 256, true, "Lux 210", 1, 0, 210},
        {"beep off: a silent stop", 0, 200 * 256, false, "Lux 200", 0, 1, 200},
        {"a jump within the upper range stops", 60 * 256, 200 * 256, true, "Lux 200", 1, 1, 200},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new program for each row, since the previous level and the beep setting would
        // otherwise carry over.
        FakeTimer t;
        t.startUp();
        if (!row.beep) {
            t.click(100, control::beepToggle);
        }
        if (row.firstX >= 0) {
            t.at(1000, FakeInput::joystickMove(static_cast<unsigned>(row.firstX)));
        }
        ASSERT_TRUE(t.runUntil(1050));
        // Counted after the first reading, which may itself sound and stop: from 0 to 200 does
        // both.
        const std::size_t soundsBefore = t.fake.sounds().played().size();
        const int stopsBefore = countStops(t.logText());

        t.at(1100, FakeInput::joystickMove(static_cast<unsigned>(row.x)));
        ASSERT_TRUE(t.runUntil(1150));

        EXPECT_EQ(t.app.mainWindow().text(control::lightLevelLabel), row.label);
        const auto& played = t.fake.sounds().played();
        EXPECT_EQ(static_cast<int>(played.size() - soundsBefore), row.whops);
        for (std::size_t i = soundsBefore; i < played.size(); ++i) {
            EXPECT_EQ(played[i].name, "whop");
        }
        EXPECT_EQ(countStops(t.logText()) - stopsBefore, row.stops);
        EXPECT_EQ(t.app.lightBarrier().previousLightLevel(), row.previous);
    }
}

// Starting and resetting a race leave both levels at 120; only a reading changes them.
TEST(LightBarrier, LabelIsEmptyUntilTheFirstReadingAndLevelsOutliveARace) {
    FakeTimer t;
    t.startUp();
    ASSERT_TRUE(t.runUntil(500));
    EXPECT_EQ(t.app.mainWindow().text(control::lightLevelLabel), "");
    t.at(1000, FakeInput::joystickMove(120 * 256));
    t.key(2000, 'v');
    t.key(3000, 'a');
    ASSERT_TRUE(t.runUntil(3500));
    EXPECT_EQ(t.app.lightBarrier().lightLevel(), 120);
    EXPECT_EQ(t.app.lightBarrier().previousLightLevel(), 120);
}

}  // namespace
}  // namespace zanto::testing
