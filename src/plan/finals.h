#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "plan/day_plan.h"
#include "plan/plan_results.h"

namespace zanto {

struct FinalOptions {
    int places = 8;  // the final's runners (each semifinal's, for semifinals), 1 to 10
    // The first of each race that go through on their place; the rest by time. Unset: as many
    // as leave a place or more to the fastest of the others (8 places from 3 heats: 2).
    std::optional<int> firstOfEach;
};

// A runner who goes through, and how.
struct Qualifier {
    int bib = 0;
    std::int64_t hundredths = 0;
    int race = 0;          // the planned race they qualified from
    int place = 0;         // their order of arrival there
    bool onPlace = false;  // among the first of their race; else on time
};

struct FinalDraw {
    // The next round of the category, to add to the plan: a final, or semifinals when the
    // category has more heats than a final can take. Empty when nothing could be drawn.
    std::vector<PlannedRace> races;
    std::vector<Qualifier> qualifiers;  // in seed order
    int firstOfEach = 0;                // the Q used
    // What the teacher must know (Italian, UTF-8): a tie at the last place, runners left out.
    std::vector<std::string> notes;
    std::string failure;  // why nothing was drawn (Italian, UTF-8); empty when drawn
    int notRun = 0;       // the race of the round that has no finishers yet, when that is why
};

// The next round of `category` (as the plan writes it, or its label: any case) from the results
// of its latest round: semifinals if it has them, else heats; every race of it must have been
// run. The first Q of each race by order of arrival (runners the plan has in the category only),
// then the fastest of the others up to the places; runners with no time never go through; runners
// of equal hundredths at the last place all go in while a lane is free, and are named in the notes
// either way. Lanes by seed (the qualifiers' times, the fastest in the middle). The races are
// numbered after the plan's last.
FinalDraw drawFinal(const DayPlan& plan, const std::string& category,
                    const std::map<int, std::vector<PlannedFinish>>& results,
                    const FinalOptions& options);

// The plan's races of `category` (the plan's spelling or its label, any case; "TUTTI" for the
// races of no category).
std::vector<const PlannedRace*> racesOfGroup(const DayPlan& plan, const std::string& category);

}  // namespace zanto
