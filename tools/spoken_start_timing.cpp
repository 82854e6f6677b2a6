// The whole timer on the desktop backend (run it under Xvfb or QT_QPA_PLATFORM=offscreen, in a
// folder holding the cues): gives spoken starts with the start button and measures how far the
// first sample of the shot reaching the audio output lies from the time the race is timed
// from. Speech is left out (no engine), so that the first sound after the press is the shot.
#include <QApplication>
#include <QDateTime>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/control_ids.h"
#include "app/timer_app.h"
#include "output_watch.h"
#include "platform/desktop/desktop_backend.h"

namespace {

using namespace zanto;
using Steady = std::chrono::steady_clock;

class NoSpeech final : public platform::SpeechEngines {
  public:
    platform::ResultCode create(std::string_view,
                                std::unique_ptr<platform::SpeechObject>& object) override {
        object.reset();
        return platform::resultClassNotRegistered;
    }
    std::string describe(platform::ResultCode) override { return {}; }
};

// The desktop backend with its speech engine taken out.
class Silent final : public platform::Backend {
  public:
    platform::Clock& clock() override { return desktop.clock(); }
    platform::NativeWindows& windows() override { return desktop.windows(); }
    platform::MessageBoxes& messageBoxes() override { return desktop.messageBoxes(); }
    platform::SoundService& sound() override { return desktop.sound(); }
    platform::SpeechEngines& speech() override { return noSpeech; }
    platform::JoystickService& joystick() override { return desktop.joystick(); }

    platform::desktop::DesktopBackend desktop;
    NoSpeech noSpeech;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    Silent backend;
    backend.desktop.answerMessageBoxesWith(platform::MessageBoxAnswer::Ok);
    const auto folder = std::filesystem::temp_directory_path() / "zanto_spoken_start_timing";
    std::filesystem::create_directories(folder);
    TimerApp app(backend, folder);
    app.startUp();
    tools::watchOutput();

    std::vector<double> offsets;
    for (int run = 0; run < 8; ++run) {
        // Let the previous shot die away first.
        const auto quiet = Steady::now() + std::chrono::milliseconds(1500);
        while (Steady::now() < quiet) {
            app.turn();
        }
        const double before = app.raceState().raceStart;
        tools::arm();
        app.ui().clickButton(app.mainWindow(), control::spokenStartButton);
        while (app.raceState().raceStart == before || app.raceState().laneRunning[0] != 1) {
            app.turn();
        }
        // The same instant on both clocks, to set the shot's steady time against the race's
        // time of day.
        const std::int64_t nowUs = tools::steadyUs();
        const double nowSeconds = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
        while (tools::armed()) {
            app.turn();
        }
        const double shotSeconds =
            nowSeconds - static_cast<double>(nowUs - tools::firstSampleUs()) / 1e6;
        offsets.push_back((shotSeconds - app.raceState().raceStart) * 1000);
        std::printf("start %d: shot's first sample %+.2f ms from the race's zero\n", run + 1,
                    offsets.back());
    }
    std::sort(offsets.begin(), offsets.end());
    std::printf("shot after race zero: min %+.2f  median %+.2f  max %+.2f ms\n", offsets.front(),
                offsets[offsets.size() / 2], offsets.back());
    std::filesystem::remove_all(folder);
    return 0;
}
