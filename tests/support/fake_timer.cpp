#include "fake_timer.h"

namespace zanto::testing {

FakeTimer::FakeTimer(platform::LocalTime start, TimerSettings settings)
    : fake(start), app(fake, folder.path(), std::move(settings)) {}

bool FakeTimer::runUntil(std::int64_t ms) {
    while (fake.fakeClock().monotonicMs() < ms) {
        if (!app.turn()) {
            app.shutDown();
            return false;
        }
    }
    return true;
}

bool FakeTimer::runToEnd(std::int64_t maxMs) {
    return !runUntil(maxMs);
}

platform::fake::FakeWindow& FakeTimer::mainFakeWindow() {
    return *fake.window(app.mainWindow().id());
}

}  // namespace zanto::testing
