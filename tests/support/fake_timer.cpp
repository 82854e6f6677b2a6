#include "fake_timer.h"

#include <fstream>
#include <iterator>

namespace zanto::testing {

FakeTimer::FakeTimer(platform::LocalTime start) : fake(start) {}

FakeTimer::FakeTimer(const std::filesystem::path& workingFolder, platform::LocalTime start)
    : fake(start), working(workingFolder), app(fake, working) {}

std::string FakeTimer::archive() const {
    std::ifstream in(working / TimerApp::archiveFileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
    return *fake.topWindow();
}

}  // namespace zanto::testing
