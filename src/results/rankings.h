#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "results/race_day.h"
#include "results/runner.h"
#include "results/start_list.h"

namespace zanto {

// One runner in one ranking: the best time of the day, and the others beside it.
struct RankedRunner {
    int place = 0;  // equal times to the hundredth share a place: 1, 2, 2, 4
    Runner runner;
    std::int64_t best = 0;             // hundredths
    std::vector<std::int64_t> others;  // the other times, in the order they were run
    int runs() const { return 1 + static_cast<int>(others.size()); }
};

struct Ranking {
    std::string title;  // 1252: "Categoria CADETTE", "Classe 2A", "Classifica generale"
    std::vector<RankedRunner> rows;
};

// A finisher of a race sheet, with the runner the note names.
struct SheetStop {
    StopLine stop;
    Runner runner;
};

struct SheetRace {
    int number = 0;
    std::string startTime;
    std::string title;
    std::vector<SheetStop> stops;
};

// A stop the teacher may want to mend: no runner, a bib or a name the list does not have, a
// runner twice in one race or in a race of another category.
struct StopToMend {
    int raceNumber = 0;
    std::string startTime;
    SheetStop stop;
    std::size_t race = 0;      // its race in DayRankings::races
    std::string raceCategory;  // for a runner in a race of another category, the race's
};

// Everything the day's results sheet shows, in its order.
struct DayRankings {
    std::string date;  // "2003-03-14"
    std::vector<Ranking> rankings;
    std::vector<SheetRace> races;
    std::vector<StopToMend> unassigned;
    std::vector<StopToMend> unknownBibs;
    std::vector<StopToMend> unknownNames;   // typed names of no runner of the list
    std::vector<StopToMend> repeated;       // a runner given to two finishers of one race
    std::vector<StopToMend> otherCategory;  // a runner in a race of another category
};

// One ranking per category (or, where the list has none, per sex), one per class when the list
// has classes, then the whole day; then the races and the stops to mend. Only runners are
// ranked: where there is a list, a bib or a name it does not have is not, nor a runner in a race
// of another category (a mistyped bib, most likely); a runner given to two finishers of one race
// is ranked by neither stop. Every stop stays in its race sheet, and those are listed to mend.
// The list must outlive the answer: its runners are pointed to.
DayRankings rankDay(const RaceDay& day, const StartList& list);

}  // namespace zanto
