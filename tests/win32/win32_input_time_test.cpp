// Inputs are timed by their message time, not by when the loop gets to them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <thread>
#include <vector>

#include "beam_course.h"
#include "platform/os/end_requests.h"
#include "platform/win32/win32_clock.h"
#include "win32_timer.h"

namespace zanto {
namespace {

using platform::win32::messageMomentMs;
using testing::stopTimesInHundredths;

TEST(Win32MessageTime, AStampBecomesAMomentOnTheSteadyCount) {
    struct Row {
        const char* what;
        std::uint32_t tickNow;
        std::uint32_t stamp;
        std::int64_t moment;  // with the steady count at 100'000
    };
    const Row rows[] = {
        {"taken within a tick of its stamp: when taken", 5'000, 4'990, 100'000},
        {"taken within a tick, at the tick's edge", 5'000, 4'984, 100'000},
        {"waited behind work: by its age", 5'000, 4'700, 99'700},
        {"the tick count wrapped in between", 200, 0xFFFF'FF00u, 99'544},
        {"from the future: when taken", 5'000, 5'010, 100'000},
        {"older than a minute: when taken", 100'000, 10'000, 100'000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(messageMomentMs(100'000, row.tickNow, row.stamp), row.moment);
    }
}

// The real loop over the real queue: a stop whose key waited while the thread was busy counts
// from the moment of the key, not from the moment the loop took it.
TEST(Win32InputTime, AStopThatWaitedBehindBusyWorkIsTimedAtItsKey) {
    Win32Timer timer;
    platform::Clock& clock = timer.backend.clock();
    const std::int64_t startPressed = clock.monotonicMs();
    timer.press({'V'});
    Sleep(200);
    const std::int64_t stopPressed = clock.monotonicMs();
    timer.press({'S'}, 0);
    Sleep(500);  // busy: nobody takes the key meanwhile
    timer.turns(30);

    const std::vector<int> stops = stopTimesInHundredths(timer.log());
    ASSERT_EQ(stops.size(), 1u) << timer.log();
    const int pressedApart = static_cast<int>((stopPressed - startPressed) / 10);
    // Taken when handled, the stop would read half a second more.
    EXPECT_NEAR(stops[0], pressedApart, 10) << timer.log();
}

// The loop with nothing due waits without end; an end request from another thread (Ctrl+C, the
// console's close) must still wake it. Were it lost, this test would hang until ctest's timeout.
TEST(Win32Wait, AnEndRequestWakesALoopThatWaitsForNothing) {
    platform::win32::Win32Backend backend{std::filesystem::temp_directory_path()};
    platform::catchEndRequests();
    std::thread asker([] {
        Sleep(100);
        platform::requestEnd();
    });
    backend.windows().waitForInput(std::numeric_limits<std::int64_t>::max());
    asker.join();
    EXPECT_TRUE(platform::takeEndRequest());
}

}  // namespace
}  // namespace zanto
