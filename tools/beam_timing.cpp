// Times runners crossing the light barrier on the fake backend's virtual clock and prints how
// many crossings were recorded and how far the recorded times lie from the moments the beam was
// broken. Every crossing lasts 150 ms; the next runner breaks the beam 20, 50 or 100 ms after
// the one before let it through. Each case runs with the first break at every millisecond of
// the joystick's 10 ms poll period, and for several lengths of the "whop" cue.
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "beam_course.h"
#include "fake_timer.h"
#include "platform/fake/fake_input.h"

namespace {

constexpr std::int64_t startMs = 1000;
constexpr int runners = 4;

struct Outcome {
    int crossings = 0;
    int recorded = 0;
    int minErrorMs = 1'000'000;
    int maxErrorMs = -1'000'000;
};

// With --rete the timer also hands its live results server a snapshot at every change, as
// zanto --rete does (the server on loopback, asked for nothing).
bool withLiveResults = false;

void timeCourse(int whopMs, int gapMs, int phaseMs, Outcome& outcome) {
    using namespace zanto::testing;
    const BeamCourse course =
        BeamCourse::withGaps(startMs + 5'000 + phaseMs, 150, std::vector<int>(runners - 1, gapMs));
    zanto::TimerSettings settings = withoutStartSplash();
    if (withLiveResults) {
        settings.web = zanto::web::WebOptions{0, false, "127.0.0.1"};
    }
    FakeTimer timer({2003, 3, 14, 10, 25, 0, 0}, settings);
    timer.fake.sounds().setDurationMs("whop", whopMs);
    timer.startUp();
    timer.fake.joystickDevice().setAxisSignal(course.signal(timer.originMs()));
    timer.key(startMs, 'v');
    timer.runUntil(course.breaksMs.back() + 1'000);

    const std::vector<int> recorded = stopTimesInHundredths(timer.logText());
    outcome.crossings += runners;
    outcome.recorded += static_cast<int>(recorded.size());
    // Matched in order while every crossing is recorded; a missed one shifts the rest.
    if (recorded.size() == course.breaksMs.size()) {
        for (std::size_t i = 0; i < recorded.size(); ++i) {
            const int error = static_cast<int>(recorded[i] * 10 - (course.breaksMs[i] - startMs));
            outcome.minErrorMs = std::min(outcome.minErrorMs, error);
            outcome.maxErrorMs = std::max(outcome.maxErrorMs, error);
        }
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    withLiveResults = argc > 1 && std::string_view(argv[1]) == "--rete";
    std::printf("whop ms  gap ms  recorded  error ms (recorded - true, to the hundredth shown)\n");
    for (int whopMs : {40, 80, 120}) {
        for (int gapMs : {20, 50, 100}) {
            Outcome outcome;
            for (int phase = 0; phase < 10; ++phase) {
                timeCourse(whopMs, gapMs, phase, outcome);
            }
            std::printf("%7d  %6d  %3d/%3d  ", whopMs, gapMs, outcome.recorded, outcome.crossings);
            if (outcome.maxErrorMs >= outcome.minErrorMs) {
                std::printf("%+d..%+d\n", outcome.minErrorMs, outcome.maxErrorMs);
            } else {
                std::printf("(no run with every crossing)\n");
            }
        }
    }
    return 0;
}
