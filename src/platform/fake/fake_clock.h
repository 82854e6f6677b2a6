#pragma once

#include <cstdint>

#include "platform/native/clock.h"

namespace zanto::platform::fake {

// A virtual clock: time moves only when the program sleeps or a test advances it.
class FakeClock final : public Clock {
  public:
    explicit FakeClock(LocalTime start = LocalTime{2003, 3, 14, 10, 0, 0, 0});

    LocalTime localTime() const override;
    std::int64_t monotonicMs() const override { return nowMs_; }
    void sleepMs(int milliseconds) override;

    void advanceMs(std::int64_t milliseconds) { nowMs_ += milliseconds; }
    // The wall clock jumps, as time synchronisation or a summer-time change moves it; the
    // monotonic clock, and with it sleeping and timers, goes on undisturbed.
    void stepWallClockMs(std::int64_t milliseconds) { startMs_ += milliseconds; }

  private:
    std::int64_t startMs_ = 0;  // wall clock at monotonic 0, ms since 1970-01-01 local
    std::int64_t nowMs_ = 0;
};

}  // namespace zanto::platform::fake
