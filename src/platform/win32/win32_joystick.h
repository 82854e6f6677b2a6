#pragma once

#include <windows.h>

#include <functional>

#include "platform/native/joystick_service.h"

namespace zanto::platform::win32 {

// Joystick 1 through winmm's capture: its move and button messages reach the capturing window.
// A joystick plugged in after the capture was asked for is captured within a second; one pulled
// out is let go, and the window goes on without it.
class Win32Joystick final : public JoystickService {
  public:
    // Native timer of the capturing window, for the look at the joystick once a second.
    static constexpr UINT_PTR retryTimer = 0x5A02;

    explicit Win32Joystick(std::function<HWND(WindowId)> windowHandle)
        : windowHandle_(std::move(windowHandle)) {}
    ~Win32Joystick() override { release(); }
    Win32Joystick(const Win32Joystick&) = delete;
    Win32Joystick& operator=(const Win32Joystick&) = delete;

    // The joystick counts when it answers: joyGetNumDevs tells what the driver could take.
    static bool present();

    int deviceCount() override;
    bool capture(WindowId window, int pollMs, bool changedOnly) override;
    void release() override;

    // The window's retry timer ticked.
    void onTimer(HWND window, UINT_PTR timer);
    bool captured() const { return captured_; }

  private:
    bool tryCapture();

    std::function<HWND(WindowId)> windowHandle_;
    HWND window_ = nullptr;
    UINT pollMs_ = 0;
    bool changedOnly_ = false;
    bool captured_ = false;
};

}  // namespace zanto::platform::win32
