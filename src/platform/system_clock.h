#pragma once

#include <chrono>
#include <cstdint>

#include "platform/clock.h"

namespace zanto::platform {

// The system's local wall clock in the system's time zone, a steady millisecond count from the
// clock's creation, and a real blocking sleep: what the standard library gives every backend.
class SystemClock final : public Clock {
  public:
    LocalTime localTime() const override;
    std::int64_t monotonicMs() const override;
    void sleepMs(int milliseconds) override;

  private:
    std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
    // The date and time of the latest whole second read. The main loop reads the clock on
    // every turn; converting to local time asks the system for the time zone (a file check
    // each time), so that is done once per second of the wall clock and the milliseconds are
    // added to the cached second.
    mutable std::int64_t cachedSecond_ = INT64_MIN;
    mutable LocalTime cachedTime_;
};

}  // namespace zanto::platform
