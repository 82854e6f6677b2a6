#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "results/race_day.h"
#include "results/runner.h"
#include "results/start_list.h"

namespace zanto {

// One runner in one ranking: the time that ranks them (the final's for a finalist, else the
// best of the day), and the others beside it.
struct RankedRunner {
    int place = 0;  // see rankDay for who shares one
    Runner runner;
    std::int64_t best = 0;             // hundredths
    std::vector<std::int64_t> others;  // the other times, in the order they were run
    std::size_t bestRace = 0;          // the race of `best`, by its index in the day
    int bestStop = 0;                  // and its stop's number there
    bool finalist = false;             // ranked by the final's order of arrival
    int runs() const { return 1 + static_cast<int>(others.size()); }
};

struct Ranking {
    // The group it ranks: a category (or a sex where the list has none) is what the podiums
    // are given for; a class and the whole day are ranked beside them.
    enum class Kind { group, className, day };
    std::string title;  // 1252: "Categoria CADETTE", "Classe 2A", "Classifica generale"
    std::vector<RankedRunner> rows;
    Kind kind = Kind::group;
    bool byFinal = false;  // its first places are a final's order of arrival
};

// What the day's plan says of a race of the day: the group it is run for (the category, or the
// sex where the list has no categories, as the rankings group) and whether it is its final.
struct RaceRole {
    std::string group;  // 1252
    bool final = false;
};
// One per race of the day, by its index in RaceDay::races; a race the plan does not know, or a
// day without a plan, has none.
using RaceRoles = std::vector<std::optional<RaceRole>>;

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
// By athletics rules: a group whose plan has a final (`roles`) ranks the final's finishers first,
// by its order of arrival, then the others by their best time. Equal best times are ordered by
// the order of arrival when they were made in one race, and share a place when made in
// different races (1, 1, 3). The whole day is ranked by a final open to everyone (a plan's final
// without a category), where there is one. A race the plan knows is checked against the plan's
// category.
DayRankings rankDay(const RaceDay& day, const StartList& list, const RaceRoles& roles = {});

}  // namespace zanto
