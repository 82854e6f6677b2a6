#pragma once

#include <windows.h>

#include <string>

#include "app/control_ids.h"
#include "app/timer_app.h"
#include "platform/win32/win32_backend.h"
#include "temp_folder.h"

namespace zanto {

// The real timer over the Win32 backend, in a temporary folder, every message box answered at
// once, without the start splash. Keys come from SendInput, as the keyboard's would.
class Win32Timer {
  public:
    // The archive, when given, is there before start-up.
    explicit Win32Timer(const std::string& archive = {}) {
        if (!archive.empty()) {
            folder.write("zanto.dat", archive);
        }
        backend.answerMessageBoxesWith(platform::MessageBoxAnswer::Ok);
        app.startUp();
        turns(20);
    }

    // Turns of the main loop: enough for input just made to be handled.
    void turns(int count = 10) {
        for (int i = 0; i < count; ++i) {
            app.turn();
        }
    }
    // Turns until the condition holds, for at most about five seconds.
    template <typename Condition>
    bool turnUntil(Condition condition) {
        for (int i = 0; i < 5000 && !condition(); ++i) {
            app.turn();
        }
        return condition();
    }

    HWND window() { return backend.windowHandle(app.mainWindow().id()); }
    HWND control(int id) { return backend.controlHandle(app.mainWindow().id(), id); }
    std::string log() { return app.mainWindow().text(control::logBox); }

    // Presses the keys in order and lets them go in the reverse order.
    void press(std::initializer_list<WORD> keys) {
        std::vector<INPUT> inputs;
        for (WORD key : keys) {
            INPUT down{};
            down.type = INPUT_KEYBOARD;
            down.ki.wVk = key;
            inputs.push_back(down);
        }
        for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) {
            INPUT up{};
            up.type = INPUT_KEYBOARD;
            up.ki.wVk = *it;
            up.ki.dwFlags = KEYEVENTF_KEYUP;
            inputs.push_back(up);
        }
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        turns(30);
    }

    testing::TempFolder folder;
    platform::win32::Win32Backend backend{folder.path()};
    TimerApp app{backend, folder.path(), TimerSettings{defaultContact, false}};
};

}  // namespace zanto
