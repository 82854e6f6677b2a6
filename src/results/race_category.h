#pragma once

#include <string>

#include "results/rankings.h"

namespace zanto {

// The category a race is run for, against which its runners are checked: that of more than half
// of its runners of the list that have one, each counted once. Empty when no category has so
// many (a mixed race, or none with a category). Where a day's plan names the race's category,
// the plan is the better witness: this is the place to ask it.
std::string raceCategory(const SheetRace& race);

}  // namespace zanto
