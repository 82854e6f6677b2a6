#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "plan/day_plan.h"
#include "results/start_list.h"

namespace zanto {

// A runner's best time in hundredths, by bib: what seeds the draw.
using SeedTimes = std::map<int, std::int64_t>;

struct DrawOptions {
    int perHeat = 8;  // the lanes in use, 1 to DayPlan::maxLanes
    std::uint64_t seed = 1;
};

struct DrawnHeats {
    DayPlan plan;
    std::vector<std::string> problems;  // Italian, UTF-8: runners the draw could not place
};

// The heats of every category of the list (where it has none, of each sex; where neither, of
// everyone), numbered in the list's order of categories. A group gets as few heats as hold it at
// `perHeat` a heat, as even as can be (sizes differ by one at most). Runners with a seed time go
// first, fastest first, the rest in an order drawn from `seed`; in that order they are dealt over
// the heats forth and back (the fastest of each heat as even as the heats), and in each heat the
// fastest gets the middle lane, the next ones the lanes beside it. Heats and lanes that the list
// gives are kept; a runner without one goes to the smallest heat, in a free lane.
DrawnHeats drawHeats(const StartList& list, const SeedTimes& times, const DrawOptions& options);

// The lanes of a track of `lanes` lanes in seed order: the middle first, then outwards
// (8 lanes: 4 5 3 6 2 7 1 8).
std::vector<int> lanesBySeed(int lanes);

// The title of a heat, «CADETTI BATT. 2», and the name of a group as the titles write it
// ("MASCHI" for a group of sex M).
std::string groupLabel(const std::string& group, bool bySex);
std::string raceTitle(const std::string& label, Round round, int number, int count);

}  // namespace zanto
