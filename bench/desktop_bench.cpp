// The program's own costs on the desktop backend (Qt, offscreen): what a stop costs as the log
// grows, and what one turn of the main loop costs with ten lanes running. Run with
// QT_QPA_PLATFORM=offscreen (set here when nothing else is asked for).
//
// Read the CPU column: a turn that finds no message waits for input or for the next picture of
// the running times (one refresh of the screen), which is wall time only; CPU over Time is the
// share of one core the loop takes.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/control_ids.h"
#include "app/race_day_window.h"
#include "app/race_day_window_layout.h"
#include "app/timer_app.h"
#include "platform/desktop/desktop_backend.h"

namespace {

using zanto::TimerApp;
using zanto::platform::desktop::DesktopBackend;

struct DesktopTimer {
    // `plan`: a programma.csv for the folder, so that the race-day window opens.
    explicit DesktopTimer(const std::string& plan = {}) {
        backend.answerMessageBoxesWith(zanto::platform::MessageBoxAnswer::Ok);
        if (!plan.empty()) {
            std::ofstream(folder.filePath("programma.csv").toStdString(), std::ios::binary) << plan;
        }
        app.startUp();
        for (int i = 0; i < 10; ++i) {
            app.turn();
        }
    }

    QTemporaryDir folder;
    DesktopBackend backend;
    TimerApp app{backend, folder.path().toStdString()};
};

// A log of the given number of lines, as a long day of races leaves it.
std::string logOf(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += (i % 12 == 0) ? "START>14-03-2003 10:25:07\r\n" : "STOP  3]    12.34    +0.76 \r\n";
    }
    return text;
}

// One stop: stopNextLane with its log line, then the events it leaves to Qt (the log box's
// repaint). The log is put back to its starting length every 64 stops, outside the timing.
void desktopStop(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    DesktopTimer timer;
    zanto::platform::Window& window = timer.app.mainWindow();
    const std::string start = logOf(lines);
    timer.app.race().startRace();
    int added = 64;
    for (auto _ : state) {
        if (added == 64) {
            state.PauseTiming();
            window.setText(zanto::control::logBox, start);
            window.lineCount(zanto::control::logBox);
            QCoreApplication::processEvents();
            added = 0;
            state.ResumeTiming();
        }
        timer.app.race().stopNextLane();
        QCoreApplication::processEvents();
        ++added;
    }
}
BENCHMARK(desktopStop)->Arg(10)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// One finish order of eight bibs taken from the race-day window's entry and written on the stop
// lines of a race at the end of a log of the given number of lines, then the events it leaves to
// Qt (the log box's repaint). Two orders in turn, the entry emptied between them, so that every
// round takes one order away and writes the other: to set beside desktopStop at the same sizes.
void desktopFinishOrder(benchmark::State& state) {
    std::string plan = "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n";
    for (int lane = 1; lane <= 8; ++lane) {
        plan += "1;Batteria;60 M BATT. 1;;" + std::to_string(lane) + ";" +
                std::to_string(10 + lane) + "\r\n";
    }
    DesktopTimer timer(plan);
    zanto::RaceDayWindow* day = timer.app.raceDay();
    if (day == nullptr || day->window() == nullptr) {
        state.SkipWithError("no race-day window");
        return;
    }
    timer.app.mainWindow().setText(zanto::control::logBox, logOf(static_cast<int>(state.range(0))));
    timer.app.race().startRace();
    for (int stop = 0; stop < 8; ++stop) {
        timer.app.race().stopNextLane();
    }
    QCoreApplication::processEvents();
    const std::string orders[] = {"11 12 13 14 15 16 17 18 ", "18 17 16 15 14 13 12 11 "};
    std::size_t next = 0;
    const bool retyped = state.range(1) != 0;
    for (auto _ : state) {
        if (retyped) {
            // One order: the entry's text replaced by the other order and taken at once.
            state.PauseTiming();
            day->window()->setText(zanto::dayControl::orderEntry, orders[next]);
            state.ResumeTiming();
            day->lookAgain();
        } else {
            benchmark::DoNotOptimize(day->takeOrder(orders[next]));
        }
        QCoreApplication::processEvents();
        next ^= 1;
        if (!retyped) {
            state.PauseTiming();
            day->window()->setText(zanto::dayControl::orderEntry, "");
            state.ResumeTiming();
        }
    }
}
// retyped 0: the round of bench/finish_order_bench.cpp (an order taken away, another written);
// 1: one order written over the other.
BENCHMARK(desktopFinishOrder)
    ->ArgsProduct({{10, 1000, 5000}, {0, 1}})
    ->ArgNames({"lines", "retyped"})
    ->Unit(benchmark::kMicrosecond);

// One turn of the real main loop with all ten lanes running: the queue, Qt's events, the
// elapsed refresh, ten panels recomposed and presented, and whatever reaches the screen.
void desktopTurnTenLanes(benchmark::State& state) {
    DesktopTimer timer;
    timer.app.race().startRace();
    for (auto _ : state) {
        benchmark::DoNotOptimize(timer.app.turn());
    }
    const auto& counters = timer.backend.counters();
    state.counters["panelPaints/turn"] = benchmark::Counter(
        static_cast<double>(counters.panelPaints), benchmark::Counter::kAvgIterations);
}
BENCHMARK(desktopTurnTenLanes)->Unit(benchmark::kMicrosecond);

// A paste into the log box, with ten lanes running: from Ctrl+V reaching the program until the
// last character is in the box, the main loop turning all along. "longestTurnMs" is the longest
// time the loop did not turn (one turn: the time from one turn's start to the next one's).
void desktopPaste(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    DesktopTimer timer;
    zanto::platform::Window& window = timer.app.mainWindow();
    timer.app.race().startRace();
    auto* box = qobject_cast<QPlainTextEdit*>(
        timer.backend.controlWidget(window.id(), zanto::control::logBox));
    QString text;
    while (static_cast<std::size_t>(text.size()) < bytes) {
        text += QStringLiteral("riga incollata numero %1 del registro\n").arg(text.size());
    }
    QGuiApplication::clipboard()->setText(text);
    double longestMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.setText(zanto::control::logBox, "");
        box->setFocus();
        const int full = box->document()->characterCount() + static_cast<int>(text.size());
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        QCoreApplication::sendEvent(box, &press);
        auto last = std::chrono::steady_clock::now();
        for (int turns = 0; box->document()->characterCount() < full; ++turns) {
            if (turns > 1'000'000) {
                state.SkipWithError("the paste never ended");
                return;
            }
            timer.app.turn();
            const auto now = std::chrono::steady_clock::now();
            longestMs =
                std::max(longestMs, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        }
    }
    state.counters["longestTurnMs"] = longestMs;
}
BENCHMARK(desktopPaste)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
