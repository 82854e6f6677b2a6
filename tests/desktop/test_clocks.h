#pragma once

#include <cstdint>

#include "platform/native/clock.h"
#include "platform/native/system_clock.h"

namespace zanto {

// The system's clock, whose monotonic count a test can move on at once: the backend then sees
// what it would after a wait, without the wait. The wall clock stays the system's.
class SteppedClock final : public platform::Clock {
  public:
    platform::LocalTime localTime() const override { return system_.localTime(); }
    std::int64_t monotonicMs() const override { return system_.monotonicMs() + steppedMs_; }
    void sleepMs(int milliseconds) override { system_.sleepMs(milliseconds); }

    void stepMs(std::int64_t milliseconds) { steppedMs_ += milliseconds; }

  private:
    platform::SystemClock system_;
    std::int64_t steppedMs_ = 0;
};

}  // namespace zanto
