/*
 * Turns the day's finisher rows into the list of races for the live pages. racesNow walks the rows
 * once, opens a race whenever the race changes, and adds each finisher to the race opened last,
 * with the name worked out by shownRunner.
 */
#include "results/live_races.h"

#include <algorithm>

#include "results/result_texts.h"
#include "results/runner.h"

namespace zanto {

ShownText shownRunner(std::string_view note, const StartList& list, const NameStyle& names) {
    const Runner runner = runnerOf(list, note);
    // A bib the list does not have is shown as it was typed, with what follows it.
    return runner.kind == Runner::Kind::unknownBib ? names.typed(note) : names.runner(runner);
}

std::vector<RaceNow> racesNow(const std::vector<const FinisherRow*>& dayRows, const StartList& list,
                              const NameStyle& names) {
    std::vector<RaceNow> races;
    for (std::size_t i = 0; i < dayRows.size(); ++i) {
        const FinisherRow& row = *dayRows[i];
        // Compares with the row before, so the rows of one race must stand together; if they were
        // split, the race would appear twice. The first row always opens a race, so back() below
        // has one to return.
        if (i == 0 || dayRows[i - 1]->race != row.race) {
            races.push_back(
                RaceNow{row.date, row.startTime, row.raceOfDay, {}, names.text(row.title)});
        }
        FinisherNow finisher;
        finisher.position = row.stop.number;
        finisher.time = timeText(row.stop.hundredths);
        if (row.stop.gapHundredths) {
            finisher.gap = timeText(*row.stop.gapHundredths);
        }
        finisher.name = shownRunner(row.stop.note, list, names);
        races.back().finishers.push_back(std::move(finisher));
    }
    // Turns round the races alone; the finishers within each keep the order of their rows.
    std::reverse(races.begin(), races.end());
    return races;
}

}  // namespace zanto
