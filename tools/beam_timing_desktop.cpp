// The light barrier timed in the real program: the desktop backend (run it under Xvfb), the real
// sound service and an SDL virtual joystick whose x axis follows runners crossing the beam on
// the steady clock. Prints, per gap between runners, how many crossings were recorded and the
// recorded time minus the moment the beam was broken. Run it in a folder holding the cues.
#include <SDL.h>

#include <QApplication>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/timer_app.h"
#include "beam_course.h"
#include "fake_timer.h"
#include "platform/desktop/desktop_backend.h"

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t msSince(Clock::time_point origin) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - origin).count();
}

void timeGap(zanto::platform::desktop::DesktopBackend& backend, SDL_Joystick* device, int gapMs,
             int phaseMs) {
    using zanto::testing::BeamCourse;
    QTemporaryDir folder;  // the archive; the cues come from the working folder
    zanto::TimerApp app(backend, folder.path().toStdString(), zanto::testing::withoutStartSplash());
    app.startUp();
    const BeamCourse course = BeamCourse::withGaps(1'000 + phaseMs, 150, {gapMs, gapMs, gapMs});
    const Clock::time_point origin = Clock::now();
    app.race().startRace();
    // The beam moves on its own, as a real one does, whatever the loop is doing: a thread sets
    // the axis every millisecond while the loop turns (or waits) here.
    std::atomic<bool> running = true;
    std::thread beam([&] {
        while (running) {
            const auto x = static_cast<int>(course.x(msSince(origin)));
            SDL_JoystickSetVirtualAxis(device, 0, static_cast<Sint16>(x - 32768));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    while (msSince(origin) < course.breaksMs.back() + 500) {
        app.turn();
    }
    running = false;
    beam.join();
    const auto recorded = zanto::testing::stopTimesInHundredths(app.mainWindow().text(400));
    std::printf("gap %3d ms, phase %d: %zu/%zu recorded;", gapMs, phaseMs, recorded.size(),
                course.breaksMs.size());
    for (std::size_t i = 0; i < recorded.size() && i < course.breaksMs.size(); ++i) {
        std::printf(" %+lld", static_cast<long long>(recorded[i] * 10 - course.breaksMs[i]));
    }
    std::printf(" ms\n");
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    zanto::platform::desktop::DesktopBackend backend;
    backend.answerMessageBoxesWith(zanto::platform::MessageBoxAnswer::Ok);
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
    SDL_Joystick* device = SDL_JoystickOpen(index);
    if (device == nullptr) {
        std::fprintf(stderr, "no virtual joystick: %s\n", SDL_GetError());
        return 1;
    }
    for (int gap : {20, 50, 100}) {
        for (int phase : {0, 3, 7}) {
            timeGap(backend, device, gap, phase);
        }
    }
    SDL_JoystickClose(device);
    return 0;
}
