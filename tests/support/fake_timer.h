#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/timer_app.h"
#include "platform/fake/fake_backend.h"
#include "temp_folder.h"

namespace zanto::testing {

// The whole timer on the fake backend, with its archive in a temporary folder. Input is
// scheduled in milliseconds after start-up.
class FakeTimer {
  public:
    explicit FakeTimer(platform::LocalTime start = {2003, 3, 14, 10, 25, 0, 0});
    // A timer whose archive lives in the given folder instead, as a program started again in
    // the same working folder.
    FakeTimer(const std::filesystem::path& workingFolder, platform::LocalTime start);

    platform::fake::FakeBackend fake;
    TempFolder folder;
    std::filesystem::path working = folder.path();
    TimerApp app{fake, working};

    void startUp() { app.startUp(); }
    void at(std::int64_t ms, platform::fake::FakeInput input) { fake.at(ms, input); }
    void key(std::int64_t ms, char typed, bool alt = false) {
        fake.at(ms, platform::fake::FakeInput::keyDown(typed, alt));
        fake.at(ms + 80, platform::fake::FakeInput::keyUp(typed));
    }
    void click(std::int64_t ms, int control) {
        fake.at(ms, platform::fake::FakeInput::click(control));
    }
    // Turns the main loop until the virtual clock reaches ms; false if the program ended.
    bool runUntil(std::int64_t ms);
    // Turns the main loop until no window is open (at most maxMs of virtual time).
    bool runToEnd(std::int64_t maxMs = 3'600'000);

    std::string logText() { return app.mainWindow().text(400); }
    std::string archive() const;
    platform::fake::FakeWindow& mainFakeWindow();
};

}  // namespace zanto::testing
