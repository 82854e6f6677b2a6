#include "fake_timer.h"

#include <fstream>
#include <iterator>
#include <limits>

namespace zanto::testing {

namespace {

// The user's own state folder stays out of tests: one of the test's own stands in for it.
TimerSettings withStateIn(TimerSettings settings, const std::filesystem::path& folder) {
    if (!settings.stateFolder) {
        settings.stateFolder = folder / "state";
    }
    return settings;
}

}  // namespace

FakeTimer::FakeTimer(platform::LocalTime start, TimerSettings settings)
    : fake(start), app(fake, working, withStateIn(std::move(settings), folder.path())) {}

FakeTimer::FakeTimer(const std::filesystem::path& workingFolder, platform::LocalTime start,
                     TimerSettings settings)
    : fake(start),
      working(workingFolder),
      app(fake, working, withStateIn(std::move(settings), folder.path())) {}

std::string FakeTimer::archive() const {
    std::ifstream in(working / TimerApp::archiveFileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool FakeTimer::runUntil(std::int64_t ms) {
    // The loop's waits end at ms at the latest, so that the clock stops there.
    // "Until killed" runs to the clock's end: the sum must not go past it.
    const std::int64_t last = std::numeric_limits<std::int64_t>::max();
    fake.stopWaitsAt(ms > last - originMs_ ? last : originMs_ + ms);
    bool open = true;
    while (open && nowMs() < ms) {
        open = app.turn();
    }
    fake.stopWaitsAt(std::numeric_limits<std::int64_t>::max());
    if (!open) {
        app.shutDown();
    }
    return open;
}

bool FakeTimer::runToEnd(std::int64_t maxMs) {
    return !runUntil(maxMs);
}

platform::fake::FakeWindow& FakeTimer::mainFakeWindow() {
    return *fake.window(app.mainWindow().id());
}

platform::fake::FakeWindow& FakeTimer::raceDayFakeWindow() {
    return *fake.window(app.raceDay()->window()->id());
}

std::int64_t FakeTimer::type(std::int64_t ms, const std::string& text) {
    for (char c : text) {
        key(ms, c);
        ms += 100;
    }
    return ms;
}

}  // namespace zanto::testing
