#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/control_ids.h"
#include "app/timer_app.h"
#include "platform/fake/fake_backend.h"

namespace {

// A stop of a race whose log holds `state.range(0)` lines and more: the stop line, the log box set
// again and, when the folder exists, the journal replaced on disk. What a burst of finishers waits
// for between two stops, beyond the turn itself. In a missing folder, with a state folder that
// cannot be made either, the journal cannot be written, which gives the same work without it.
void stop(benchmark::State& state, bool journal) {
    const auto base = std::filesystem::temp_directory_path() / "zanto-bench-journal";
    std::filesystem::create_directories(base);
    const auto folder = journal ? base : base / "missing";
    {
        zanto::platform::fake::FakeBackend backend;
        zanto::TimerSettings settings;
        settings.stateFolder = "/dev/null/zanto";
        zanto::TimerApp app(backend, folder, settings);
        app.startUp();
        std::string log;
        for (int line = 0; line < state.range(0); ++line) {
            log += "STOP  1]    12.34\r\n";
        }
        app.mainWindow().setText(zanto::control::logBox, log);
        app.race().stopNextLane();  // the journal now holds the log
        for (auto _ : state) {
            app.race().stopNextLane();
        }
    }
    std::filesystem::remove_all(base);
}

void stopWithJournal(benchmark::State& state) {
    stop(state, true);
}
void stopWithoutJournal(benchmark::State& state) {
    stop(state, false);
}
// A fixed count, so that both grow the log by the same lines.
BENCHMARK(stopWithJournal)->Arg(10)->Arg(1000)->Iterations(500);
BENCHMARK(stopWithoutJournal)->Arg(10)->Arg(1000)->Iterations(500);

}  // namespace
