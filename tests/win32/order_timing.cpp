// What one finish order taken by the race-day window costs the timer's thread under the Win32
// backend, beside one stop, on logs of a few lines and of the given count (default 1,000): eight
// bibs written on the stop lines of the race at the log's end (the edit control's own work for
// the change included; its repaint comes with the loop's next turns, which are not timed).
// "order": the entry's text replaced by the other of two orders and taken, eight stop lines
// written over at once; "round": the entry emptied and the other order taken from the judge, as
// in bench/finish_order_bench.cpp (the old order taken away, then the new one written: twice the
// work of one order).
//   win32_order_timing.exe [lines]
// Run under wine on a display: scripts/wine-on-display PREFIX win32_order_timing.exe
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/race_day_window.h"
#include "app/race_day_window_layout.h"
#include "win32_test_tools.h"
#include "win32_timer.h"

namespace {

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void measure(int lines) {
    std::string plan = "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n";
    for (int lane = 1; lane <= 8; ++lane) {
        plan += "1;Batteria;60 M BATT. 1;;" + std::to_string(lane) + ";" +
                std::to_string(10 + lane) + "\r\n";
    }
    zanto::Win32Timer timer({}, plan);
    zanto::RaceDayWindow* day = timer.app.raceDay();
    if (day == nullptr || day->window() == nullptr) {
        std::printf("no race-day window\n");
        return;
    }
    std::string log;
    for (int i = 0; i < lines; ++i) {
        log += (i % 12 == 0) ? "START>14-03-2003 10:25:07\r\n" : "STOP  3]    12.34    +0.76 \r\n";
    }
    timer.app.mainWindow().setText(zanto::control::logBox, log);
    timer.turns();
    timer.app.race().startRace();
    timer.turns();
    std::vector<double> stops;
    for (int stop = 0; stop < 8; ++stop) {
        const double before = zanto::counterMs();
        timer.app.race().stopNextLane();
        stops.push_back(zanto::counterMs() - before);
        timer.turns(2);
    }
    const std::string orders[] = {"11 12 13 14 15 16 17 18 ", "18 17 16 15 14 13 12 11 "};
    std::vector<double> taken;
    for (int round = 0; round < 40; ++round) {
        day->window()->setText(zanto::dayControl::orderEntry, orders[round % 2]);
        const double before = zanto::counterMs();
        day->lookAgain();
        taken.push_back(zanto::counterMs() - before);
        timer.turns(2);
    }
    std::vector<double> rounds;
    for (int round = 0; round < 40; ++round) {
        day->window()->setText(zanto::dayControl::orderEntry, "");
        const double before = zanto::counterMs();
        day->takeOrder(orders[round % 2]);
        rounds.push_back(zanto::counterMs() - before);
        timer.turns(2);
    }
    std::printf(
        "log of %d lines: stop median %.2f ms, order median %.2f ms, round median %.2f ms\n", lines,
        median(stops), median(taken), median(rounds));
}

}  // namespace

int main(int argc, char** argv) {
    measure(10);
    measure(argc > 1 ? std::atoi(argv[1]) : 1000);
    return 0;
}
