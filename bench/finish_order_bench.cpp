#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/control_ids.h"
#include "app/race_day_window_layout.h"
#include "app/timer_app.h"
#include "platform/fake/fake_backend.h"

namespace {

// One finish order taken on the timer's thread, as the judge's phone sends it or as the entry
// takes a finished word: eight bibs checked against the plan and written on the stop lines of
// a race whose log holds `state.range(0)` lines before it, and the log box set again (the
// journal follows within a second, as it follows typing). Two orders in turn, the entry emptied
// between them, so that every round takes one order away and writes the other: twice the work of
// one order, an upper bound. To set beside stopWithJournal of journal_bench at the same sizes.
void finishOrder(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "zanto-bench-order";
    std::filesystem::create_directories(folder);
    {
        std::ofstream plan(folder / "programma.csv", std::ios::binary);
        plan << "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n";
        for (int lane = 1; lane <= 8; ++lane) {
            plan << "1;Batteria;60 M BATT. 1;;" << lane << ";" << 10 + lane << "\r\n";
        }
    }
    {
        zanto::platform::fake::FakeBackend backend;
        zanto::TimerApp app(backend, folder);
        app.startUp();
        std::string log;
        for (int line = 0; line < state.range(0); ++line) {
            log += "STOP  1]    12.34\r\n";
        }
        app.mainWindow().setText(zanto::control::logBox, log);
        app.race().startRace();
        for (int stop = 0; stop < 8; ++stop) {
            app.race().stopNextLane();
        }
        const std::string orders[] = {"11 12 13 14 15 16 17 18", "18 17 16 15 14 13 12 11"};
        std::size_t next = 0;
        for (auto _ : state) {
            benchmark::DoNotOptimize(app.raceDay()->takeOrder(orders[next]));
            next ^= 1;
            // The entry holds the whole order; a new one replaces it as the judge retypes.
            app.raceDay()->window()->setText(zanto::dayControl::orderEntry, "");
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(finishOrder)->Arg(10)->Arg(1000)->Iterations(500);

}  // namespace
