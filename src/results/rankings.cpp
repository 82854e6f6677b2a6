/*
 * Ranks a day's runners from its archived races. rankDay first finds the runner each stop's note
 * names, then StopSorter goes through the races in order, gathering each runner's countable times
 * into one Runs and listing doubtful stops to mend. The rankings are then built from pointers to
 * those Runs, by category or sex, by class and for the whole day, so one runner can stand in
 * several with the same times. rankingOf puts a final's finishers ahead of the rest and gives out
 * the places.
 */
#include "results/rankings.h"

#include <algorithm>
#include <functional>
#include <map>

#include "results/csv_records.h"
#include "results/race_category.h"

namespace zanto {

namespace {

struct Time {
    std::int64_t hundredths = 0;
    std::size_t race = 0;  // by its index in the day
    int stop = 0;
};

// Holds at least one time: addRun makes the entry and adds a time in the same call, and rankedOf
// relies on that when it dereferences the smallest.
struct Runs {
    Runner runner;
    std::vector<Time> times;  // in the order they were run
};

// The runner's row: ranked by their time in `finalRace` when they have one, else by their best.
RankedRunner rankedOf(const Runs& runs, std::optional<std::size_t> finalRace) {
    RankedRunner ranked;
    ranked.runner = runs.runner;
    auto chosen =
        std::min_element(runs.times.begin(), runs.times.end(),
                         [](const Time& a, const Time& b) { return a.hundredths < b.hundredths; });
    // A time in the final counts even when it is the slower one: with 12.50 in a heat and 13.00 in
    // the final, `best` becomes 1300 and 1250 goes to the others.
    if (finalRace) {
        const auto inFinal =
            std::find_if(runs.times.begin(), runs.times.end(),
                         [&](const Time& time) { return time.race == *finalRace; });
        if (inFinal != runs.times.end()) {
            chosen = inFinal;
            ranked.finalist = true;
        }
    }
    ranked.best = chosen->hundredths;
    ranked.bestRace = chosen->race;
    ranked.bestStop = chosen->stop;
    for (auto at = runs.times.begin(); at != runs.times.end(); ++at) {
        // Compared by position, not by value, so a second run with the very same time is still
        // listed among the others.
        if (at != chosen) {
            ranked.others.push_back(at->hundredths);
        }
    }
    return ranked;
}

// Equal places are listed by name, so the same day always gives the same sheet.
bool byName(const RankedRunner& a, const RankedRunner& b) {
    if (a.runner.sortName() != b.runner.sortName()) {
        return a.runner.sortName() < b.runner.sortName();
    }
    return a.runner.key() < b.runner.key();
}

Ranking rankingOf(std::string title, Ranking::Kind kind, const std::vector<const Runs*>& runners,
                  std::optional<std::size_t> finalRace = std::nullopt) {
    // The last field records that a final was given, even when none of these runners has a time in
    // it.
    Ranking ranking{std::move(title), {}, kind, finalRace.has_value()};
    for (const Runs* runs : runners) {
        ranking.rows.push_back(rankedOf(*runs, finalRace));
    }
    auto& rows = ranking.rows;
    // The final's finishers first, in its order of arrival; then the others by time, and equal
    // times of one race by that race's order of arrival.
    std::sort(rows.begin(), rows.end(), [](const RankedRunner& a, const RankedRunner& b) {
        if (a.finalist != b.finalist) {
            return a.finalist;
        }
        if (a.finalist) {
            // Finalists of one ranking all have their time from the same race, so the stop numbers
            // alone can order them.
            return a.bestStop < b.bestStop;
        }
        if (a.best != b.best) {
            return a.best < b.best;
        }
        // The place count below looks only at earlier rows, so among equal times those of one race
        // must already stand in order of arrival.
        if (a.bestRace != b.bestRace) {
            return a.bestRace < b.bestRace;
        }
        if (a.bestStop != b.bestStop) {
            return a.bestStop < b.bestStop;
        }
        return byName(a, b);
    });
    std::size_t at = 0;
    // The count goes on from here for the others: after three finalists the next runner is fourth
    // at best, however fast.
    for (; at < rows.size() && rows[at].finalist; ++at) {
        rows[at].place = static_cast<int>(at) + 1;
    }
    // A place is one more than the runners ahead: a better time, or the same time before them
    // in the same race.
    while (at < rows.size()) {
        std::size_t end = at;
        while (end < rows.size() && rows[end].best == rows[at].best) {
            ++end;
        }
        // For one time shared by stops 1 and 2 of race 0 and stop 1 of race 1, `ahead` is 0, 1 and
        // 0, so the places are 1, 2 and 1: order of arrival means nothing between different races.
        for (std::size_t i = at; i < end; ++i) {
            int ahead = 0;
            for (std::size_t j = at; j < i; ++j) {
                ahead +=
                    rows[j].bestRace == rows[i].bestRace && rows[j].bestStop < rows[i].bestStop;
            }
            rows[i].place = static_cast<int>(at) + 1 + ahead;
        }
        // Places 1, 2, 1 have to be put back in order as 1, 1, 2. The next group starts at `end`,
        // so after these three it begins with place 4.
        std::stable_sort(rows.begin() + static_cast<std::ptrdiff_t>(at),
                         rows.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const RankedRunner& a, const RankedRunner& b) {
                             return a.place != b.place ? a.place < b.place : byName(a, b);
                         });
        at = end;
    }
    return ranking;
}

// One ranking per value of a column of the list, in the order the list first gives each value.
void addGroups(std::vector<Ranking>& rankings, const StartList& list,
               const std::vector<const Runs*>& runners,
               const std::function<const std::string&(const Entrant&)>& value,
               const std::function<std::string(const std::string&)>& title, Ranking::Kind kind,
               const std::function<std::optional<std::size_t>(const std::string&)>& finalOf) {
    std::vector<std::string> values;
    for (const Entrant& entrant : list.entrants()) {
        // An entrant with an empty value starts no group, so such runners appear only in the other
        // rankings.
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
        // A value of the list that no ranked runner has gives no ranking, so every ranking made
        // here has rows.
        if (!members.empty()) {
            rankings.push_back(rankingOf(title(wanted), kind, members, finalOf(wanted)));
        }
    }
}

// Sorts each stop of a race sheet into the runs of the day or the stops to mend.
class StopSorter {
  public:
    StopSorter(const StartList& list, const RaceRoles& roles, DayRankings& out)
        : listed_(!list.entrants().empty()),
          categories_(list.hasCategories()),
          roles_(roles),
          out_(out) {}

    void sortRace(std::size_t raceIndex) {
        // The lists to mend grow while this reference is in use, but `races` does not, so it stays
        // valid.
        const SheetRace& race = out_.races[raceIndex];
        // The plan says which category a race is run for; without one, its runners do.
        const bool planned = raceIndex < roles_.size() && roles_[raceIndex];
        // An empty category, from the plan or from the runners, turns off the check for runners of
        // another category.
        const std::string category = !categories_ ? std::string()
                                     : planned    ? roles_[raceIndex]->group
                                                  : raceCategory(race);
        // Finishes are counted before any stop is sorted, so that the first stop of a repeated
        // runner is held back as well as the later ones.
        std::map<std::string, int> finishesOf;
        for (const SheetStop& stop : race.stops) {
            if (stop.runner.kind != Runner::Kind::none) {
                ++finishesOf[stop.runner.key()];
            }
        }
        for (const SheetStop& stop : race.stops) {
            const Runner& runner = stop.runner;
            // This holds its own copy of the stop, so `runner`, which refers to the race's copy,
            // can still be used after the move.
            StopToMend mend{race.number, race.startTime, stop, raceIndex, {}};
            bool ranked = false;
            if (runner.kind == Runner::Kind::none) {
                out_.unassigned.push_back(std::move(mend));
            } else if (finishesOf[runner.key()] > 1) {
                // Tested before the kind of runner, so an unknown bib given twice in a race is
                // listed here only, and is not ranked even without a list.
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
                addRun(runner, {stop.stop.hundredths, raceIndex, stop.stop.number});
            }
        }
    }

    std::vector<Runs>& runs() { return runs_; }

  private:
    void addRun(const Runner& runner, const Time& time) {
        // Runners are told apart by key across the whole day. The map holds an index, not a
        // pointer, because `runs_` may move its elements as it grows.
        const auto [at, added] = indexOf_.try_emplace(runner.key(), runs_.size());
        if (added) {
            runs_.push_back({runner, {}});
        }
        runs_[at->second].times.push_back(time);
    }

    bool listed_;
    bool categories_;
    // Both references must outlive the sorter, and the races in `out_` must be filled in before
    // sortRace is called.
    const RaceRoles& roles_;
    DayRankings& out_;
    std::map<std::string, std::size_t> indexOf_;
    std::vector<Runs> runs_;
};

}  // namespace

DayRankings rankDay(const RaceDay& day, const StartList& list, const RaceRoles& roles) {
    DayRankings out;
    out.date = day.date;
    for (const ArchivedRace& race : day.races) {
        SheetRace sheet{race.number, race.startTime, race.title, {}};
        for (const StopLine& stop : race.stops) {
            sheet.stops.push_back({stop, runnerOf(list, stop.note)});
        }
        out.races.push_back(std::move(sheet));
    }
    StopSorter sorter(list, roles, out);
    for (std::size_t i = 0; i < out.races.size(); ++i) {
        sorter.sortRace(i);
    }
    const std::vector<Runs>& runs = sorter.runs();
    // These point into the sorter's vector, so they are taken only after the last sortRace:
    // another run added later could leave them dangling.
    std::vector<const Runs*> everyone;
    for (const Runs& one : runs) {
        everyone.push_back(&one);
    }
    // The latest final of a group that has finishers.
    const auto finalOf = [&](const std::string& group) -> std::optional<std::size_t> {
        std::optional<std::size_t> found;
        for (std::size_t at = 0; at < roles.size() && at < day.races.size(); ++at) {
            // The plan's category as the teacher typed it, in any case.
            if (roles[at] && roles[at]->final &&
                upperAscii(roles[at]->group) == upperAscii(group) && !day.races[at].stops.empty()) {
                // The search does not stop at the first match, so a later race replaces an earlier
                // one.
                found = at;
            }
        }
        return found;
    };
    // Classes are ranked by time alone, whatever finals the plan has.
    const auto noFinal = [](const std::string&) { return std::optional<std::size_t>(); };
    if (list.hasCategories()) {
        addGroups(
            out.rankings, list, everyone,
            [](const Entrant& e) -> const std::string& { return e.category; },
            [](const std::string& category) { return "Categoria " + category; },
            Ranking::Kind::group, finalOf);
    } else if (list.hasSexes()) {
        addGroups(
            out.rankings, list, everyone,
            [](const Entrant& e) -> const std::string& { return e.sex; },
            [](const std::string& sex) {
                return sex == "M"   ? std::string("Maschi")
                       : sex == "F" ? std::string("Femmine")
                                    : "Sesso " + sex;
            },
            Ranking::Kind::group, finalOf);
    }
    if (list.hasClasses()) {
        addGroups(
            out.rankings, list, everyone,
            [](const Entrant& e) -> const std::string& { return e.className; },
            [](const std::string& className) { return "Classe " + className; },
            Ranking::Kind::className, noFinal);
    }
    // With nobody ranked there is no general ranking, though the races and the stops to mend are
    // still returned. The empty group picks out a final planned for no particular group.
    if (!everyone.empty()) {
        out.rankings.push_back(
            rankingOf("Classifica generale", Ranking::Kind::day, everyone, finalOf("")));
    }
    return out;
}

}  // namespace zanto
