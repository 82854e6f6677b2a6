#pragma once

#include <cstdint>

namespace zanto::platform {

// A reading of the local wall clock.
struct LocalTime {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

// The local wall clock, a monotonic millisecond count for timers, and a blocking sleep.
class Clock {
  public:
    virtual ~Clock() = default;

    virtual LocalTime localTime() const = 0;
    // Milliseconds on a clock that never goes back; its origin is the backend's.
    virtual std::int64_t monotonicMs() const = 0;
    // Blocks the thread; no message is processed meanwhile.
    virtual void sleepMs(int milliseconds) = 0;
};

}  // namespace zanto::platform
