#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_timer.h"

namespace zanto::testing {
namespace {

// Races started by V at a chosen time of day and stopped at chosen milliseconds after it. Stops
// and gaps that lie on half hundredths show the precision rule: the reading stays in extended
// precision until elapsed is stored, so the stored double decides the last hundredth.
TEST(RaceClock, StopsOnHalfHundredthsRoundAsTheStoredElapsedSays) {
    struct Row {
        platform::LocalTime start;
        std::vector<int> stopsMs;
        const char* log;
    } rows[] = {
        {{2003, 3, 14, 10, 25, 7, 250},
         {12345, 14415, 20012, 20027},
         "START>14-03-2003 10:25:07\r\n"
         "STOP  1]    12.34\r\n"            // a rounded reading would log 12.35
         "STOP  2]    14.41    +2.07 \r\n"  // 14.42
         "STOP  3]    20.01    +5.60 \r\n"
         "STOP  4]    20.03    +0.02 \r\n"},  // +0.01
        {{2003, 3, 14, 9, 0, 0, 5},
         {3055, 7003, 7008, 10075, 13006, 13041, 17145},
         "START>14-03-2003 09:00:00\r\n"
         "STOP  1]     3.05\r\n"  // 3.06
         "STOP  2]     7.00    +3.95 \r\n"
         "STOP  3]     7.01    +0.01 \r\n"  // +0.00
         "STOP  4]    10.07    +3.07 \r\n"  // 10.08
         "STOP  5]    13.01    +2.93 \r\n"
         "STOP  6]    13.04    +0.04 \r\n"    // +0.03
         "STOP  7]    17.14    +4.10 \r\n"},  // 17.15
        // A stop in the start's own millisecond: the stored start lies a rounding above the
        // reading, which is no trip across midnight.
        {{2003, 3, 14, 9, 0, 0, 5},
         {0},
         "START>14-03-2003 09:00:00\r\n"
         "STOP  1]     0.00\r\n"},  // 00:00.00 if a day were added
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.log);
        FakeTimer timer(row.start);
        // No voice: the greeting then takes no time, and V comes at the chosen millisecond.
        timer.fake.speechEngine().setInstalled(false);
        timer.startUp();
        ASSERT_EQ(timer.originMs(), 0);
        timer.key(0, 'v');
        for (int ms : row.stopsMs) {
            timer.at(ms, platform::fake::FakeInput::keyDown('s'));
        }
        ASSERT_TRUE(timer.runUntil(row.stopsMs.back() + 100));
        EXPECT_EQ(timer.logText(), row.log);
    }
}

// The wall clock steps back 5 s (time synchronisation), then an hour back and an hour forward
// (summer time) during one race: no elapsed time and no gap moves, and the next start line shows
// the wall clock as it now reads.
TEST(RaceClock, StepsOfTheWallClockMoveNoRaceTime) {
    FakeTimer timer;  // 10:25:00.000
    timer.startUp();
    timer.key(1000, 'v');
    timer.key(5000, 's');
    ASSERT_TRUE(timer.runUntil(6000));
    timer.fake.fakeClock().stepWallClockMs(-5'000);
    timer.key(9000, 's');
    ASSERT_TRUE(timer.runUntil(10000));
    timer.fake.fakeClock().stepWallClockMs(-3'600'000);
    timer.key(12000, 's');
    ASSERT_TRUE(timer.runUntil(13000));
    timer.fake.fakeClock().stepWallClockMs(3'600'000);
    timer.key(15000, 's');
    timer.key(16000, 'v');
    timer.key(17500, 's');
    ASSERT_TRUE(timer.runUntil(18000));
    EXPECT_EQ(timer.logText(),
              "START>14-03-2003 10:25:01\r\n"
              "STOP  1]     4.00\r\n"
              "STOP  2]     8.00    +4.00 \r\n"
              "STOP  3]    11.00    +3.00 \r\n"
              "STOP  4]    14.00    +3.00 \r\n"
              "START>14-03-2003 10:25:11\r\n"  // 10:25:16 on the race clock, 5 s behind on the wall
              "STOP  1]     1.50\r\n");
    EXPECT_EQ(timer.app.race().laneText(5), "    2.00") << "running lanes count on";
}

}  // namespace
}  // namespace zanto::testing
