#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "plan/day_plan.h"
#include "results/race_day.h"
#include "results/rankings.h"
#include "results/start_list.h"

namespace zanto {

// A finisher of a planned race, as the log has it.
struct PlannedFinish {
    int bib = 0;
    std::int64_t hundredths = 0;
    int stop = 0;  // the order of arrival
};

// Which planned race each race of the day is: its number, 0 when it is none. A race is the
// planned race whose title it has (V writes it), else the one most of its finishers' bibs are
// planned in (a title typed by hand, or none), of two as many the first not yet run; a race of
// unknown runners only is none.
std::vector<int> plannedRaceOf(const DayPlan& plan, const RaceDay& day, const StartList& list);

// The finishers of each planned race that was run, by its number: the latest run of it when it
// was run twice. Stops without a bib of the list are left out.
std::map<int, std::vector<PlannedFinish>> plannedResults(const DayPlan& plan, const RaceDay& day,
                                                         const StartList& list);

// What the rankings need of the plan: each race's group (its category) and whether it is one.
RaceRoles raceRolesOf(const DayPlan& plan, const RaceDay& day, const StartList& list);

}  // namespace zanto
