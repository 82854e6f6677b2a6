#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/timer_app.h"
#include "platform/fake/fake_backend.h"

namespace {

// One turn of the main loop with all ten lanes running: the elapsed refresh and ten panels
// recomposed and presented (on the in-memory backend, so the figure excludes the screen). Each
// turn waits, on the virtual clock, for the next picture of the running times.
void mainLoopTurnTenLanes(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "zanto-bench";
    std::filesystem::create_directories(folder);
    zanto::platform::fake::FakeBackend backend;
    zanto::TimerApp app(backend, folder);
    app.startUp();
    app.race().startRace();
    for (auto _ : state) {
        benchmark::DoNotOptimize(app.turn());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(mainLoopTurnTenLanes);

}  // namespace
