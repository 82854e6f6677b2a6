#include "results/rankings.h"

#include <algorithm>
#include <functional>
#include <map>

#include "results/race_category.h"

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

// Sorts each stop of a race sheet into the runs of the day or the stops to mend.
class StopSorter {
  public:
    StopSorter(const StartList& list, DayRankings& out)
        : listed_(!list.entrants().empty()), categories_(list.hasCategories()), out_(out) {}

    void sortRace(std::size_t raceIndex) {
        const SheetRace& race = out_.races[raceIndex];
        const std::string category = categories_ ? raceCategory(race) : std::string();
        std::map<std::string, int> finishesOf;
        for (const SheetStop& stop : race.stops) {
            if (stop.runner.kind != Runner::Kind::none) {
                ++finishesOf[stop.runner.key()];
            }
        }
        for (const SheetStop& stop : race.stops) {
            const Runner& runner = stop.runner;
            StopToMend mend{race.number, race.startTime, stop, raceIndex, {}};
            bool ranked = false;
            if (runner.kind == Runner::Kind::none) {
                out_.unassigned.push_back(std::move(mend));
            } else if (finishesOf[runner.key()] > 1) {
                out_.repeated.push_back(std::move(mend));
            } else if (runner.kind == Runner::Kind::unknownBib) {
                out_.unknownBibs.push_back(std::move(mend));
                ranked = !listed_;  // without a list the bibs are all there is to go by
            } else if (runner.kind == Runner::Kind::text && listed_) {
                out_.unknownNames.push_back(std::move(mend));
            } else if (runner.kind == Runner::Kind::entrant && !category.empty() &&
                       !runner.entrant->category.empty() && runner.entrant->category != category) {
                mend.raceCategory = category;
                out_.otherCategory.push_back(std::move(mend));
            } else {
                ranked = true;
            }
            if (ranked) {
                addRun(runner, stop.stop.hundredths);
            }
        }
    }

    std::vector<Runs>& runs() { return runs_; }

  private:
    void addRun(const Runner& runner, std::int64_t hundredths) {
        const auto [at, added] = indexOf_.try_emplace(runner.key(), runs_.size());
        if (added) {
            runs_.push_back({runner, {}});
        }
        runs_[at->second].times.push_back(hundredths);
    }

    bool listed_;
    bool categories_;
    DayRankings& out_;
    std::map<std::string, std::size_t> indexOf_;
    std::vector<Runs> runs_;
};

}  // namespace

DayRankings rankDay(const RaceDay& day, const StartList& list) {
    DayRankings out;
    out.date = day.date;
    for (const ArchivedRace& race : day.races) {
        SheetRace sheet{race.number, race.startTime, race.title, {}};
        for (const StopLine& stop : race.stops) {
            sheet.stops.push_back({stop, runnerOf(list, stop.note)});
        }
        out.races.push_back(std::move(sheet));
    }
    StopSorter sorter(list, out);
    for (std::size_t i = 0; i < out.races.size(); ++i) {
        sorter.sortRace(i);
    }
    const std::vector<Runs>& runs = sorter.runs();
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
