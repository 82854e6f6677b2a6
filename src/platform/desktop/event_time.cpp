/*
 * Converts a window system's 32-bit event stamp to 64-bit steady milliseconds by subtracting the
 * event's age from the present.
 */
#include "platform/desktop/event_time.h"

namespace zanto::platform::desktop {

std::int64_t eventSteadyMs(std::uint64_t timestamp, std::int64_t nowSteadyMs,
                           bool timestampIsSteady) {
    if (!timestampIsSteady || timestamp == 0) {
        return nowSteadyMs;
    }
    // Differences of 32-bit stamps stay right across the wrap every 49.7 days.
    const auto age = static_cast<std::uint32_t>(static_cast<std::uint32_t>(nowSteadyMs) -
                                                static_cast<std::uint32_t>(timestamp));
    // A future stamp wraps to a huge age and fails here too: 5 ms ahead gives 4,294,967,291.
    if (age > static_cast<std::uint32_t>(longestInputWaitMs)) {
        return nowSteadyMs;
    }
    return nowSteadyMs - static_cast<std::int64_t>(age);
}

}  // namespace zanto::platform::desktop
