#pragma once

#include <cstdint>

#include "platform/native/clock.h"

namespace zanto::platform::win32 {

// A message's time is GetTickCount's when it was posted: milliseconds that wrap after 49.7 days
// and advance only with the system tick. An input taken within a tick of its stamp was being
// waited for and is timed when taken, which is finer; an older one, which waited behind work
// that held the thread, is timed by its age. A stamp from the future (never seen) or older than
// a minute (a wrap gone wrong) counts as taken now.
std::int64_t messageMomentMs(std::int64_t nowMs, std::uint32_t tickNow, std::uint32_t messageTime);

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
    // The moment, on monotonicMs, of a message stamped with the given message time.
    std::int64_t monotonicMsOfMessage(std::uint32_t messageTime) const;

  private:
    std::int64_t frequency_ = 1;
    std::int64_t origin_ = 0;
};

}  // namespace zanto::platform::win32
