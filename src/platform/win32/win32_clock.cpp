#include "platform/win32/win32_clock.h"

#include <windows.h>

namespace zanto::platform::win32 {

namespace {

std::int64_t counterNow() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// Coarser than any system tick Windows uses (15.6 ms by default).
constexpr std::uint32_t systemTickMs = 16;
constexpr std::uint32_t oldestMessageMs = 60'000;

}  // namespace

std::int64_t messageMomentMs(std::int64_t nowMs, std::uint32_t tickNow, std::uint32_t messageTime) {
    const std::uint32_t age = tickNow - messageTime;
    if (age <= systemTickMs || age > oldestMessageMs) {
        return nowMs;
    }
    return nowMs - age;
}

Win32Clock::Win32Clock() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    frequency_ = frequency.QuadPart > 0 ? frequency.QuadPart : 1;
    origin_ = counterNow();
    // Sleep(1) sleeps one system tick, 15.6 ms by default.
    timeBeginPeriod(1);
}

Win32Clock::~Win32Clock() {
    timeEndPeriod(1);
}

LocalTime Win32Clock::localTime() const {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return LocalTime{now.wYear,   now.wMonth,  now.wDay,         now.wHour,
                     now.wMinute, now.wSecond, now.wMilliseconds};
}

std::int64_t Win32Clock::monotonicMs() const {
    const std::int64_t ticks = counterNow() - origin_;
    // Split, so that the product cannot overflow after months of running.
    return ticks / frequency_ * 1000 + ticks % frequency_ * 1000 / frequency_;
}

std::int64_t Win32Clock::monotonicMsOfMessage(std::uint32_t messageTime) const {
    return messageMomentMs(monotonicMs(), GetTickCount(), messageTime);
}

void Win32Clock::sleepMs(int milliseconds) {
    if (milliseconds > 0) {
        Sleep(static_cast<DWORD>(milliseconds));
    }
}

}  // namespace zanto::platform::win32
