#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/native/backend.h"
#include "platform/win32/win32_window.h"

namespace zanto::platform::win32 {

// The Windows program's backend: native windows with the system's control classes, winmm's
// joystick and PlaySound, SAPI or the registered speech object, the system clock and message
// boxes. One per thread; COM is initialised by whoever makes it.
class Win32Backend final : public Backend {
  public:
    explicit Win32Backend(std::filesystem::path folder = std::filesystem::current_path());
    ~Win32Backend() override;
    Win32Backend(const Win32Backend&) = delete;
    Win32Backend& operator=(const Win32Backend&) = delete;

    Clock& clock() override;
    NativeWindows& windows() override;
    MessageBoxes& messageBoxes() override;
    SoundService& sound() override;
    SpeechEngines& speech() override;
    JoystickService& joystick() override;

    // Called inside the session's end (log-off, shut-down), before the system is answered: the
    // process may be ended as soon as it returns.
    void onSessionEnd(std::function<void()> handler);

    // For tests and measurements.
    void answerMessageBoxesWith(std::optional<MessageBoxAnswer> answer);
    const std::vector<std::string>& answeredMessageBoxes() const;
    HWND windowHandle(WindowId window) const;
    HWND controlHandle(WindowId window, int control) const;
    Picture shownPicture(WindowId window, int control) const;
    const ScreenCounters& counters() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zanto::platform::win32
