/*
 * Runs eventSteadyMs over a table of stamps, each with a present time and a flag for whether the
 * stamps count steady time. The expected result is either the event's own time, rebuilt to 64
 * bits, or simply the present time when the stamp can't be believed.
 */
#include "platform/desktop/event_time.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zanto::platform::desktop {
namespace {

// What an X server stamps on an event made at steadyMs: the milliseconds cut to 32 bits.
std::uint64_t stampOf(std::int64_t steadyMs) {
    return static_cast<std::uint32_t>(steadyMs);
}

TEST(EventTime, AnXServersStampIsTakenWhereItIsBelievable) {
    // The stamp of this very moment is 5'000'000'123 - 4'294'967'296 = 705'032'827.
    constexpr std::int64_t now = 5'000'000'123;  // the stamps have wrapped once
    constexpr std::int64_t wrap = std::int64_t{1} << 32;
    struct Row {
        const char* name;
        std::uint64_t stamp;
        std::int64_t now;
        bool steady;
        std::int64_t expected;
    };
    // In the wrap row the stamp is 4'294'967'290 while the low 32 bits of now are 4, yet the wait
    // is only 10 ms.
    const Row rows[] = {
        {"made now", stampOf(now), now, true, now},
        {"waited behind speech", stampOf(now - 890), now, true, now - 890},
        {"made before the stamps wrapped", stampOf(wrap - 6), wrap + 4, true, wrap - 6},
        {"the longest believable wait", stampOf(now - longestInputWaitMs), now, true,
         now - longestInputWaitMs},
        {"older than any wait", stampOf(now - longestInputWaitMs - 1), now, true, now},
        {"in the future", stampOf(now + 5), now, true, now},
        {"no stamp", 0, now, true, now},
        {"a platform with stamps of its own", stampOf(now - 300), now, false, now},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(eventSteadyMs(row.stamp, row.now, row.steady), row.expected);
    }
}

}  // namespace
}  // namespace zanto::platform::desktop
