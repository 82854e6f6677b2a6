/*
 * Finds a race's category by majority: bibs without a category are not counted, and one category
 * needs strictly more than half of those that are, so 2 of 4 gives an empty answer.
 */
#include "results/race_category.h"

#include <map>
#include <set>

namespace zanto {

std::string raceCategory(const SheetRace& race) {
    std::set<int> bibs;
    std::map<std::string, std::size_t> runnersOf;
    for (const SheetStop& stop : race.stops) {
        const Entrant* entrant = stop.runner.entrant;
        if (entrant != nullptr && !entrant->category.empty() && bibs.insert(entrant->bib).second) {
            ++runnersOf[entrant->category];
        }
    }
    for (const auto& [category, runners] : runnersOf) {
        if (2 * runners > bibs.size()) {
            return category;
        }
    }
    return {};
}

}  // namespace zanto
