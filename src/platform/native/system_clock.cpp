/*
 * Splits the wall clock into whole seconds and milliseconds, and converts a second to local time
 * only when it differs from the cached one. localTime writes that cache though it is const and
 * takes no lock, so calls on one object must not overlap between threads.
 */
#include "platform/native/system_clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace zanto::platform {

namespace {

LocalTime brokenDown(std::time_t seconds) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    tzset();  // a changed time zone shows from the next second on
    localtime_r(&seconds, &local);
#endif
    // tm counts years from 1900 and months from 0.
    return LocalTime{local.tm_year + 1900,
                     local.tm_mon + 1,
                     local.tm_mday,
                     local.tm_hour,
                     local.tm_min,
                     local.tm_sec,
                     0};
}

}  // namespace

LocalTime SystemClock::localTime() const {
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
    // Floor division: milliseconds before 1970 still belong to the second they fall in.
    std::int64_t second = sinceEpoch / 1000;
    std::int64_t millisecond = sinceEpoch % 1000;
    // Division truncates toward zero: -1 ms gives second 0 and remainder -1, corrected here to
    // second -1 and millisecond 999.
    if (millisecond < 0) {
        millisecond += 1000;
        --second;
    }
    // Inequality also catches a clock set back; the initial INT64_MIN forces the first conversion.
    if (second != cachedSecond_) {
        cachedTime_ = brokenDown(static_cast<std::time_t>(second));
        cachedSecond_ = second;
    }
    LocalTime time = cachedTime_;
    time.millisecond = static_cast<int>(millisecond);
    return time;
}

std::int64_t SystemClock::monotonicMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SystemClock::sleepMs(int milliseconds) {
    if (milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

}  // namespace zanto::platform
