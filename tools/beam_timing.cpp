// Times runners crossing the light barrier on the fake backend's virtual clock and prints how
// many crossings were recorded and how far the recorded times lie from the moments the beam was
// broken. Every crossing lasts 150 ms; the next runner breaks the beam 20, 50 or 100 ms after
// the one before let it through. Each case runs with the first break at every millisecond of
// the joystick's 10 ms poll period, and for several lengths of the "whop" cue. With --programma
// the race-day window is open and programma.csv is saved again (a runner moved to another heat)
// twice before and during the crossings, so that the window reads it while runners cross.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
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
    int planFollowed = 0;  // runs whose window ended with the plan as last saved
};

// With --rete the timer also hands its live results server a snapshot at every change, as
// zanto --rete does (the server on loopback, asked for nothing).
bool withLiveResults = false;
bool withPlan = false;

void writePlan(const std::filesystem::path& folder, int movedLane) {
    std::ofstream(folder / "programma.csv", std::ios::binary)
        << "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n"
           "1;Batteria;60 M CADETTI BATT. 1;CADETTI;3;11\r\n1;;;;4;12\r\n1;;;;5;13\r\n"
           "2;Batteria;60 M CADETTI BATT. 2;CADETTI;3;21\r\n"
        << (movedLane > 0 ? "2" : "1") << ";;;;" << (movedLane > 0 ? movedLane : 6) << ";14\r\n";
}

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
    if (withPlan) {
        writePlan(timer.working, 0);
    }
    timer.startUp();
    timer.fake.joystickDevice().setAxisSignal(course.signal(timer.originMs()));
    timer.key(startMs, 'v');
    if (withPlan) {
        // Read about two looks after each save: the second while the runners cross.
        for (const std::int64_t savedMs : {startMs + 2'500, course.breaksMs.front() - 1'500}) {
            timer.runUntil(savedMs);
            writePlan(timer.working, savedMs == startMs + 2'500 ? 4 : 5);
        }
    }
    timer.runUntil(course.breaksMs.back() + 1'000);

    if (withPlan && timer.app.raceDay() != nullptr) {
        const zanto::PlannedRace* heat2 = timer.app.raceDay()->plan().race(2);
        const zanto::PlannedRunner* moved = heat2 ? heat2->withBib(14) : nullptr;
        outcome.planFollowed += moved != nullptr && moved->lane == 5;
    }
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
    for (int i = 1; i < argc; ++i) {
        withLiveResults = withLiveResults || std::string_view(argv[i]) == "--rete";
        withPlan = withPlan || std::string_view(argv[i]) == "--programma";
    }
    std::printf("whop ms  gap ms  recorded  error ms (recorded - true, to the hundredth shown)\n");
    for (int whopMs : {40, 80, 120}) {
        for (int gapMs : {20, 50, 100}) {
            Outcome outcome;
            for (int phase = 0; phase < 10; ++phase) {
                timeCourse(whopMs, gapMs, phase, outcome);
            }
            std::printf("%7d  %6d  %3d/%3d  ", whopMs, gapMs, outcome.recorded, outcome.crossings);
            if (outcome.maxErrorMs >= outcome.minErrorMs) {
                std::printf("%+d..%+d", outcome.minErrorMs, outcome.maxErrorMs);
            } else {
                std::printf("(no run with every crossing)");
            }
            std::printf(withPlan ? "  plan read again in %d of 10 runs\n" : "\n",
                        outcome.planFollowed);
        }
    }
    return 0;
}
