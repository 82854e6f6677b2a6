#include "plan/plan_results.h"

#include <set>

#include "platform/windows1252.h"
#include "results/csv_records.h"
#include "results/runner.h"

namespace zanto {

namespace {

// Titles compared as the operator may have retyped them: case and blanks at the ends aside.
std::string titleKey(std::string_view title) {
    return upperAscii(withoutBlanks(title));
}

// The race's category as the list spells it, so that a plan typed in capitals ranks the
// list's runners all the same.
std::string groupAsListed(const PlannedRace& race, const StartList& list) {
    const std::string wanted = titleKey(race.category);
    for (const PlannedRunner& runner : race.runners) {
        if (const Entrant* entrant = list.find(runner.bib);
            entrant && titleKey(entrant->category) == wanted) {
            return entrant->category;
        }
    }
    return race.category;
}

}  // namespace

std::vector<int> plannedRaceOf(const DayPlan& plan, const RaceDay& day, const StartList& list) {
    std::map<std::string, int> byTitle;
    for (const PlannedRace& race : plan.races()) {
        if (!race.title.empty()) {
            // A title given to two races names neither.
            const auto [at, added] = byTitle.try_emplace(titleKey(race.title), race.number);
            if (!added) {
                at->second = 0;
            }
        }
    }
    std::vector<int> out;
    std::set<int> used;
    for (const ArchivedRace& race : day.races) {
        int number = 0;
        // The log's title is 1252; the plan's is UTF-8, as the start list.
        const std::string title = platform::utf8From1252(race.title);
        if (const auto found = byTitle.find(titleKey(title)); found != byTitle.end()) {
            number = found->second;
        }
        if (number == 0) {
            // The planned race holding most of its finishers.
            std::map<int, int> counts;
            for (const StopLine& stop : race.stops) {
                const Runner runner = runnerOf(list, stop.note);
                if (runner.bib > 0) {
                    for (const PlannedRace* planned : plan.racesOfBib(runner.bib)) {
                        ++counts[planned->number];
                    }
                }
            }
            // Of two as many, the first not yet run: the day goes in its plan's order.
            int best = 0;
            bool bestUsed = true;
            for (const auto& [planned, count] : counts) {
                const bool isUsed = used.count(planned) > 0;
                if (count > best || (count == best && bestUsed && !isUsed)) {
                    best = count;
                    bestUsed = isUsed;
                    number = planned;
                }
            }
        }
        if (number > 0) {
            used.insert(number);
        }
        out.push_back(number);
    }
    return out;
}

std::map<int, std::vector<PlannedFinish>> plannedResults(const DayPlan& plan, const RaceDay& day,
                                                         const StartList& list) {
    std::map<int, std::vector<PlannedFinish>> out;
    const std::vector<int> numbers = plannedRaceOf(plan, day, list);
    for (std::size_t at = 0; at < day.races.size(); ++at) {
        if (numbers[at] == 0 || day.races[at].stops.empty()) {
            continue;
        }
        std::vector<PlannedFinish>& finishers = out[numbers[at]];
        finishers.clear();
        for (const StopLine& stop : day.races[at].stops) {
            const Runner runner = runnerOf(list, stop.note);
            if (runner.kind == Runner::Kind::entrant) {
                finishers.push_back({runner.bib, stop.hundredths, stop.number});
            }
        }
    }
    return out;
}

RaceRoles raceRolesOf(const DayPlan& plan, const RaceDay& day, const StartList& list) {
    RaceRoles roles;
    for (const int number : plannedRaceOf(plan, day, list)) {
        const PlannedRace* race = number > 0 ? plan.race(number) : nullptr;
        if (race) {
            roles.push_back(RaceRole{groupAsListed(*race, list), race->round == Round::final});
        } else {
            roles.push_back(std::nullopt);
        }
    }
    return roles;
}

}  // namespace zanto
