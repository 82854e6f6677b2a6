#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/control_ids.h"
#include "app/race_day_window_layout.h"
#include "app/timer_app.h"
#include "platform/fake/fake_backend.h"

namespace {

// The timer with a plan of one heat of eight, a log of `lines` lines before the heat, the heat
// started and stopped eight times; `run` gets the race-day window.
template <typename Run>
void withStoppedHeat(benchmark::State& state, Run run) {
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
        run(*app.raceDay());
    }
    std::filesystem::remove_all(folder);
}

const std::string orders[] = {"11 12 13 14 15 16 17 18 ", "18 17 16 15 14 13 12 11 "};

// One finish order taken on the timer's thread, as the judge's phone sends it or as the entry
// takes a finished word: eight bibs checked against the plan and written on the stop lines of
// a race whose log holds `state.range(0)` lines before it (the journal follows within a second,
// as it follows typing). Two orders in turn, the entry emptied between them, so that every
// round takes one order away and writes the other: twice the work of one order, an upper bound.
// To set beside stopWithJournal of journal_bench at the same sizes.
void finishOrder(benchmark::State& state) {
    withStoppedHeat(state, [&](zanto::RaceDayWindow& day) {
        std::size_t next = 0;
        for (auto _ : state) {
            benchmark::DoNotOptimize(day.takeOrder(orders[next]));
            next ^= 1;
            // The entry holds the whole order; a new one replaces it as the judge retypes.
            day.window()->setText(zanto::dayControl::orderEntry, "");
        }
    });
}
BENCHMARK(finishOrder)->Arg(10)->Arg(1000)->Iterations(500);

// One order in the entry replaced by the other and taken: the eight stop lines written over at
// once, what one look at the entry costs at most.
void finishOrderRetyped(benchmark::State& state) {
    withStoppedHeat(state, [&](zanto::RaceDayWindow& day) {
        std::size_t next = 0;
        for (auto _ : state) {
            state.PauseTiming();
            day.window()->setText(zanto::dayControl::orderEntry, orders[next]);
            state.ResumeTiming();
            day.lookAgain();
            next ^= 1;
        }
    });
}
BENCHMARK(finishOrderRetyped)->Arg(10)->Arg(1000)->Iterations(500);

}  // namespace
