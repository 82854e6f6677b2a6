#include "results/race_category.h"

#include <map>
#include <set>

namespace zanto {

std::string raceCategory(const SheetRace& race) {
    std::set<int> counted;
    std::map<std::string, int> runnersOf;
    for (const SheetStop& stop : race.stops) {
        const Entrant* entrant = stop.runner.entrant;
        if (entrant != nullptr && !entrant->category.empty() &&
            counted.insert(entrant->bib).second) {
            ++runnersOf[entrant->category];
        }
    }
    std::string most;
    int mostRunners = 0;
    bool tied = false;
    for (const auto& [category, runners] : runnersOf) {
        if (runners > mostRunners) {
            most = category;
            mostRunners = runners;
            tied = false;
        } else if (runners == mostRunners) {
            tied = true;
        }
    }
    return tied ? std::string() : most;
}

}  // namespace zanto
