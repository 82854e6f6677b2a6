#pragma once

#include <chrono>
#include <cstdint>

#include "platform/clock.h"

namespace zanto::platform::desktop {

// The system's local wall clock, a steady millisecond count, and a real blocking sleep. The
// steady count is CLOCK_MONOTONIC in milliseconds, the clock an X server stamps its events with,
// so an event's own time converts without an offset.
class DesktopClock final : public Clock {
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

}  // namespace zanto::platform::desktop
