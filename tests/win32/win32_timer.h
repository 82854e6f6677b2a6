#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "app/control_ids.h"
#include "app/timer_app.h"
#include "platform/win32/win32_backend.h"
#include "temp_folder.h"

namespace zanto {

// Posts a message of no meaning to the constructing thread every millisecond, so that its loop
// never waits long for input.
class KeepAwake {
  public:
    KeepAwake()
        : poster_([this, thread = GetCurrentThreadId()] {
              while (!done_) {
                  PostThreadMessageW(thread, WM_NULL, 0, 0);
                  Sleep(1);
              }
          }) {}
    ~KeepAwake() {
        done_ = true;
        poster_.join();
    }
    KeepAwake(const KeepAwake&) = delete;
    KeepAwake& operator=(const KeepAwake&) = delete;

  private:
    std::atomic<bool> done_{false};
    std::thread poster_;
};

// The real timer over the Win32 backend, in a temporary folder, every message box answered at
// once, without the start splash. Keys come from SendInput, as the keyboard's would.
class Win32Timer {
  public:
    // The archive, the day's plan and the start list, when given, are there before start-up.
    explicit Win32Timer(const std::string& archive = {}, const std::string& plan = {},
                        const std::string& startList = {}) {
        if (!archive.empty()) {
            folder.write("zanto.dat", archive);
        }
        if (!plan.empty()) {
            folder.write("programma.csv", plan);
        }
        if (!startList.empty()) {
            folder.write("iscritti.csv", startList);
        }
        backend.answerMessageBoxesWith(platform::MessageBoxAnswer::Ok);
        app.startUp();
        turns(20);
    }

    // Turns of the main loop: enough for input just made to be handled. A loop with nothing to
    // do would wait for its next due moment; the test's turns are kept short by a message of no
    // meaning posted every millisecond while they run.
    void turns(int count = 10) {
        const KeepAwake awake;
        for (int i = 0; i < count; ++i) {
            app.turn();
        }
    }
    // Turns until the condition holds, for at most about five seconds.
    template <typename Condition>
    bool turnUntil(Condition condition) {
        const KeepAwake awake;
        for (int i = 0; i < 5000 && !condition(); ++i) {
            app.turn();
        }
        return condition();
    }

    HWND window() { return backend.windowHandle(app.mainWindow().id()); }
    HWND control(int id) { return backend.controlHandle(app.mainWindow().id(), id); }
    std::string log() { return app.mainWindow().text(control::logBox); }

    // Presses the keys in order and lets them go in the reverse order, then turns the loop
    // (turnsAfter times).
    void press(std::initializer_list<WORD> keys, int turnsAfter = 30) {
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
        turns(turnsAfter);
    }

    testing::TempFolder folder;
    platform::win32::Win32Backend backend{folder.path()};
    TimerApp app{backend, folder.path(), TimerSettings{defaultContact, false}};
};

}  // namespace zanto
