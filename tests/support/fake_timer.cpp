#include "fake_timer.h"

#include <fstream>
#include <iterator>

namespace zanto::testing {

FakeTimer::FakeTimer(platform::LocalTime start, TimerSettings settings)
    : fake(start), app(fake, working, std::move(settings)) {}

FakeTimer::FakeTimer(const std::filesystem::path& workingFolder, platform::LocalTime start,
                     TimerSettings settings)
    : fake(start), working(workingFolder), app(fake, working, std::move(settings)) {}

std::string FakeTimer::archive() const {
    std::ifstream in(working / TimerApp::archiveFileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool FakeTimer::runUntil(std::int64_t ms) {
    while (nowMs() < ms) {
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
