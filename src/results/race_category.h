#pragma once

#include <string>

#include "results/rankings.h"

namespace zanto {

// The category a race is run for, against which its runners are checked: that of most of its
// runners of the list, each counted once. Empty when none of them has a category, or when two
// categories have as many runners each. (Where a day's plan names the race's category, the plan
// is the better witness: this is the place to ask it.)
std::string raceCategory(const SheetRace& race);

}  // namespace zanto
