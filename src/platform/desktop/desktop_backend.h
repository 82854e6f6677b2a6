#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/desktop_window.h"
#include "platform/native/backend.h"

class QWidget;

namespace zanto::platform::desktop {

// The program's backend: Qt 6 Widgets windows, the SDL2 joystick, the system clock and Qt
// message boxes. Make it after the QApplication and drop it before.
class DesktopBackend final : public Backend {
  public:
    // Sound cues are found in the current folder, then in `dataFolders`.
    explicit DesktopBackend(std::vector<std::filesystem::path> dataFolders = {});
    // On another clock than the system's, for everything the backend and the timer time (tests:
    // a clock they move on at once instead of waiting).
    explicit DesktopBackend(Clock& clock);
    ~DesktopBackend() override;
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;

    Clock& clock() override;
    NativeWindows& windows() override;
    MessageBoxes& messageBoxes() override;
    SoundService& sound() override;
    SpeechEngines& speech() override;
    JoystickService& joystick() override;

    // For tests and measurements.
    // Answers every message box at once instead of showing it (none: show them again).
    void answerMessageBoxesWith(std::optional<MessageBoxAnswer> answer);
    // The texts of the boxes answered that way, in order.
    const std::vector<std::string>& answeredMessageBoxes() const;
    // The window's top-level widget and a control's widget; nullptr once gone.
    QWidget* windowWidget(WindowId window) const;
    QWidget* controlWidget(WindowId window, int control) const;
    // The picture a panel shows now; empty while it shows its blank content.
    Picture shownPicture(WindowId window, int control) const;
    const ScreenCounters& counters() const;

  private:
    DesktopBackend(Clock* clock, std::vector<std::filesystem::path> dataFolders);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zanto::platform::desktop
