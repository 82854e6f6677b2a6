/*
 * Captures the first joystick for a window and keeps trying while it is absent. capture stores the
 * window and settings and starts a timer; its ticks must reach onTimer, which captures the
 * joystick or lets it go as it comes and leaves. release ends both capture and timer.
 */
#include "platform/win32/win32_joystick.h"

#include <mmsystem.h>

#include <algorithm>

namespace zanto::platform::win32 {

bool Win32Joystick::present() {
    JOYINFOEX info{};
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNALL;
    return joyGetPosEx(JOYSTICKID1, &info) == JOYERR_NOERROR;
}

int Win32Joystick::deviceCount() {
    return present() ? std::max<int>(1, static_cast<int>(joyGetNumDevs())) : 0;
}

bool Win32Joystick::tryCapture() {
    if (!present()) {
        return false;
    }
    JOYCAPSW caps{};
    UINT period = pollMs_;
    if (joyGetDevCapsW(JOYSTICKID1, &caps, sizeof caps) == JOYERR_NOERROR) {
        // The shortest period the device allows, where a shorter one was asked for.
        period = std::max(period, caps.wPeriodMin);
    }
    // A period of 0 is raised to 1 even when the device's limits could not be read.
    captured_ = joySetCapture(window_, JOYSTICKID1, std::max<UINT>(period, 1),
                              changedOnly_ ? TRUE : FALSE) == JOYERR_NOERROR;
    return captured_;
}

bool Win32Joystick::capture(WindowId window, int pollMs, bool changedOnly) {
    // Ends the capture and timer of the previous window before window_ is replaced.
    release();
    window_ = windowHandle_(window);
    if (window_ == nullptr) {
        return false;
    }
    pollMs_ = static_cast<UINT>(std::max(pollMs, 0));
    changedOnly_ = changedOnly;
    // Started before the first try, so the timer goes on even when this returns false: a later
    // tick may still succeed.
    SetTimer(window_, retryTimer, 1000, nullptr);
    return tryCapture();
}

void Win32Joystick::release() {
    if (captured_) {
        joyReleaseCapture(JOYSTICKID1);
        captured_ = false;
    }
    if (window_ != nullptr) {
        KillTimer(window_, retryTimer);
        window_ = nullptr;
    }
}

void Win32Joystick::onTimer(HWND window, UINT_PTR timer) {
    if (timer != retryTimer || window != window_) {
        return;
    }
    if (!captured_) {
        tryCapture();
    } else if (!present()) {
        // Pulled out: let go, so that it is captured again when it comes back.
        joyReleaseCapture(JOYSTICKID1);
        // The window, the settings and the timer stay, so the next tick tries again.
        captured_ = false;
    }
}

}  // namespace zanto::platform::win32
