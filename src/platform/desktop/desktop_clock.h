#pragma once

#include <chrono>

#include "platform/clock.h"

namespace zanto::platform::desktop {

// The system's local wall clock, a steady millisecond count from the clock's creation, and a
// real blocking sleep.
class DesktopClock final : public Clock {
  public:
    LocalTime localTime() const override;
    std::int64_t monotonicMs() const override;
    void sleepMs(int milliseconds) override;

  private:
    std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

}  // namespace zanto::platform::desktop
