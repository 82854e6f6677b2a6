#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/timer_app.h"
#include "platform/fake/fake_backend.h"
#include "temp_folder.h"

namespace zanto::testing {

// Settings for tests of what follows start-up: no start splash, so the main window opens
// right after the greeting.
inline TimerSettings withoutStartSplash() {
    TimerSettings settings;
    settings.startSplash = false;
    return settings;
}

// The whole timer on the fake backend, with its archive in a temporary folder. Input and
// runUntil count milliseconds from the end of start-up (the greeting takes virtual time).
class FakeTimer {
  public:
    explicit FakeTimer(platform::LocalTime start = {2003, 3, 14, 10, 25, 0, 0},
                       TimerSettings settings = withoutStartSplash());
    // A timer whose archive lives in the given folder instead, as a program started again in
    // the same working folder.
    FakeTimer(const std::filesystem::path& workingFolder, platform::LocalTime start,
              TimerSettings settings = withoutStartSplash());

    platform::fake::FakeBackend fake;
    TempFolder folder;
    std::filesystem::path working = folder.path();
    TimerApp app;

    bool startUp() {
        const bool started = app.startUp();
        originMs_ = fake.fakeClock().monotonicMs();
        return started;
    }
    void at(std::int64_t ms, platform::fake::FakeInput input) { fake.at(originMs_ + ms, input); }
    void key(std::int64_t ms, char typed, bool alt = false) {
        at(ms, platform::fake::FakeInput::keyDown(typed, alt));
        at(ms + 80, platform::fake::FakeInput::keyUp(typed));
    }
    void holdKey(std::int64_t ms, char typed, int heldMs) {
        fake.holdKey(originMs_ + ms, typed, heldMs);
    }
    void click(std::int64_t ms, int control) { at(ms, platform::fake::FakeInput::click(control)); }
    // Types the text one key every 100 ms from `ms` on; gives the moment after the last.
    std::int64_t type(std::int64_t ms, const std::string& text);
    // The fake's monotonic milliseconds at the end of start-up.
    std::int64_t originMs() const { return originMs_; }
    // Virtual milliseconds since the end of start-up.
    std::int64_t nowMs() { return fake.fakeClock().monotonicMs() - originMs_; }
    // Turns the main loop until the virtual clock reaches ms; false if the program ended.
    bool runUntil(std::int64_t ms);
    // Turns the main loop until no window is open (at most maxMs of virtual time).
    bool runToEnd(std::int64_t maxMs = 3'600'000);

    std::string logText() { return app.mainWindow().text(400); }
    std::string archive() const;
    platform::fake::FakeWindow& mainFakeWindow();
    // The race-day window, while a plan is there.
    platform::fake::FakeWindow& raceDayFakeWindow();

  private:
    std::int64_t originMs_ = 0;
};

}  // namespace zanto::testing
