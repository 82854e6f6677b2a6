#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace zanto::platform::win32 {

// The local wall clock (GetLocalTime), milliseconds of the performance counter and Sleep at the
// system timer's finest period.
class Win32Clock final : public Clock {
  public:
    Win32Clock();
    ~Win32Clock() override;
    Win32Clock(const Win32Clock&) = delete;
    Win32Clock& operator=(const Win32Clock&) = delete;

    LocalTime localTime() const override;
    std::int64_t monotonicMs() const override;
    void sleepMs(int milliseconds) override;

  private:
    std::int64_t frequency_ = 1;
    std::int64_t origin_ = 0;
};

}  // namespace zanto::platform::win32
