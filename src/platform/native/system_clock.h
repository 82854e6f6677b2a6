#pragma once

#include <cstdint>

#include "platform/native/clock.h"

namespace zanto::platform {

// The system's local wall clock in the system's time zone, a steady millisecond count, and a real
// blocking sleep, from the standard library: the desktop backend's clock (the Win32 backend has
// its own). The steady count is the steady clock's own (CLOCK_MONOTONIC on Linux) in
// milliseconds, not counted from the clock's creation: an X server stamps its events with that
// clock, so an event's own time converts without an offset.
class SystemClock final : public Clock {
  public:
    LocalTime localTime() const override;
    std::int64_t monotonicMs() const override;
    void sleepMs(int milliseconds) override;

  private:
    // The date and time of the latest whole second read. The main loop reads the clock on
    // every turn; converting to local time asks the system for the time zone (a file check
    // each time), so that is done once per second of the wall clock and the milliseconds are
    // added to the cached second.
    mutable std::int64_t cachedSecond_ = INT64_MIN;
    mutable LocalTime cachedTime_;
};

}  // namespace zanto::platform
