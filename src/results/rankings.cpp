#include "results/rankings.h"

#include <algorithm>
#include <functional>
#include <map>

namespace zanto {

namespace {

struct Runs {
    Runner runner;
    std::vector<std::int64_t> times;  // in the order they were run
};

RankedRunner rankedOf(const Runs& runs) {
    RankedRunner ranked;
    ranked.runner = runs.runner;
    const auto best = std::min_element(runs.times.begin(), runs.times.end());
    ranked.best = *best;
    for (auto at = runs.times.begin(); at != runs.times.end(); ++at) {
        if (at != best) {
            ranked.others.push_back(*at);
        }
    }
    return ranked;
}

Ranking rankingOf(std::string title, const std::vector<const Runs*>& runners) {
    Ranking ranking{std::move(title), {}};
    for (const Runs* runs : runners) {
        ranking.rows.push_back(rankedOf(*runs));
    }
    // Equal times are listed by name, so the same day always gives the same sheet.
    std::sort(ranking.rows.begin(), ranking.rows.end(),
              [](const RankedRunner& a, const RankedRunner& b) {
                  if (a.best != b.best) {
                      return a.best < b.best;
                  }
                  if (a.runner.sortName() != b.runner.sortName()) {
                      return a.runner.sortName() < b.runner.sortName();
                  }
                  return a.runner.key() < b.runner.key();
              });
    for (std::size_t i = 0; i < ranking.rows.size(); ++i) {
        const bool tied = i > 0 && ranking.rows[i].best == ranking.rows[i - 1].best;
        ranking.rows[i].place = tied ? ranking.rows[i - 1].place : static_cast<int>(i) + 1;
    }
    return ranking;
}

// One ranking per value of a column of the list, in the order the list first gives each value.
void addGroups(std::vector<Ranking>& rankings, const StartList& list,
               const std::vector<const Runs*>& runners,
               const std::function<const std::string&(const Entrant&)>& value,
               const std::function<std::string(const std::string&)>& title) {
    std::vector<std::string> values;
    for (const Entrant& entrant : list.entrants()) {
        if (!value(entrant).empty() &&
            std::find(values.begin(), values.end(), value(entrant)) == values.end()) {
            values.push_back(value(entrant));
        }
    }
    for (const std::string& wanted : values) {
        std::vector<const Runs*> members;
        for (const Runs* runs : runners) {
            if (runs->runner.kind == Runner::Kind::entrant &&
                value(*runs->runner.entrant) == wanted) {
                members.push_back(runs);
            }
        }
        if (!members.empty()) {
            rankings.push_back(rankingOf(title(wanted), members));
        }
    }
}

}  // namespace

DayRankings rankDay(const RaceDay& day, const StartList& list) {
    DayRankings out;
    out.date = day.date;
    std::map<std::string, std::size_t> indexOf;
    std::vector<Runs> runs;
    for (const ArchivedRace& race : day.races) {
        SheetRace sheet{race.number, race.startTime, race.title, {}};
        for (const StopLine& stop : race.stops) {
            SheetStop sheetStop{stop, runnerOf(list, stop.note)};
            const Runner& runner = sheetStop.runner;
            if (runner.kind == Runner::Kind::none) {
                out.unassigned.push_back({race.number, race.startTime, sheetStop});
            } else {
                if (runner.kind == Runner::Kind::unknownBib) {
                    out.unknownBibs.push_back({race.number, race.startTime, sheetStop});
                }
                const auto [at, added] = indexOf.try_emplace(runner.key(), runs.size());
                if (added) {
                    runs.push_back({runner, {}});
                }
                runs[at->second].times.push_back(stop.hundredths);
            }
            sheet.stops.push_back(std::move(sheetStop));
        }
        out.races.push_back(std::move(sheet));
    }
    std::vector<const Runs*> everyone;
    for (const Runs& one : runs) {
        everyone.push_back(&one);
    }
    if (list.hasCategories()) {
        addGroups(
            out.rankings, list, everyone,
            [](const Entrant& e) -> const std::string& { return e.category; },
            [](const std::string& category) { return "Categoria " + category; });
    } else if (list.hasSexes()) {
        addGroups(
            out.rankings, list, everyone,
            [](const Entrant& e) -> const std::string& { return e.sex; },
            [](const std::string& sex) {
                return sex == "M"   ? std::string("Maschi")
                       : sex == "F" ? std::string("Femmine")
                                    : "Sesso " + sex;
            });
    }
    if (list.hasClasses()) {
        addGroups(
            out.rankings, list, everyone,
            [](const Entrant& e) -> const std::string& { return e.className; },
            [](const std::string& className) { return "Classe " + className; });
    }
    if (!everyone.empty()) {
        out.rankings.push_back(rankingOf("Classifica generale", everyone));
    }
    return out;
}

}  // namespace zanto
