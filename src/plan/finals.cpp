#include "plan/finals.h"

#include <algorithm>
#include <set>

#include "plan/heat_draw.h"
#include "results/csv_records.h"
#include "results/result_texts.h"
#include "results/results_sheet.h"

namespace zanto {

namespace {

std::string key(std::string_view text) {
    return upperAscii(withoutBlanks(text));
}

std::string raceName(const PlannedRace& race) {
    return "gara " + std::to_string(race.number) +
           (race.title.empty() ? std::string() : " (" + race.title + ")");
}

// The widest lane the races used: the track's lanes, as far as the plan knows them.
int lanesOf(const std::vector<const PlannedRace*>& races, int places) {
    int lanes = places;
    for (const PlannedRace* race : races) {
        for (const PlannedRunner& runner : race->runners) {
            lanes = std::max(lanes, runner.lane);
        }
    }
    return std::min(lanes, DayPlan::maxLanes);
}

// "CADETTI", or "MASCHI" for a group of sex M, as the titles write it.
std::string labelOf(const std::string& group) {
    return groupLabel(group, group == "M" || group == "F");
}

// What the titles of the races drawn from share before their round: «60 M CADETTI» of
// «60 M CADETTI BATT. 1» and «60 M CADETTI BATT. 2», so that the next round reads as the teacher
// named the heats. The group's label when they share none.
std::string titleStem(const std::vector<const PlannedRace*>& from, const std::string& label) {
    std::string stem;
    for (const PlannedRace* race : from) {
        std::string_view title = race->title;
        while (!title.empty() && title.back() >= '0' && title.back() <= '9') {
            title.remove_suffix(1);
        }
        std::string_view own;
        for (const std::string_view round : {" BATT. ", " SEMIFINALE ", " SEMIFINALE"}) {
            if (title.ends_with(round) && title.size() > round.size()) {
                own = title.substr(0, title.size() - round.size());
                break;
            }
        }
        if (own.empty() || (!stem.empty() && own != stem)) {
            return label;
        }
        stem = own;
    }
    return stem.empty() ? label : stem;
}

}  // namespace

std::vector<const PlannedRace*> racesOfGroup(const DayPlan& plan, const std::string& category) {
    const std::string wanted = key(category);
    std::vector<const PlannedRace*> out;
    for (const PlannedRace& race : plan.races()) {
        // The races of a list without categories or sexes are everyone's: "TUTTI".
        if (key(race.category) == wanted || key(labelOf(race.category)) == wanted ||
            (race.category.empty() && wanted == "TUTTI")) {
            out.push_back(&race);
        }
    }
    return out;
}

FinalDraw drawFinal(const DayPlan& plan, const std::string& category,
                    const std::map<int, std::vector<PlannedFinish>>& results,
                    const FinalOptions& options) {
    FinalDraw out;
    const std::vector<const PlannedRace*> group = racesOfGroup(plan, category);
    if (group.empty()) {
        out.failure = "nessuna gara della categoria \xC2\xAB" + category + "\xC2\xBB in programma";
        return out;
    }
    const PlannedRace* existing = nullptr;
    std::vector<const PlannedRace*> heats;
    std::vector<const PlannedRace*> semifinals;
    for (const PlannedRace* race : group) {
        if (race->round == Round::final) {
            existing = race;
        } else {
            (race->round == Round::semifinal ? semifinals : heats).push_back(race);
        }
    }
    if (existing) {
        out.failure = "la finale \xC3\xA8 gi\xC3\xA0 in programma: " + raceName(*existing);
        return out;
    }
    const std::vector<const PlannedRace*>& from = semifinals.empty() ? heats : semifinals;
    if (from.empty()) {
        out.failure = "nessuna batteria da cui fare la finale";
        return out;
    }
    for (const PlannedRace* race : from) {
        const auto found = results.find(race->number);
        if (found == results.end() || found->second.empty()) {
            out.failure = "la " + raceName(*race) + " non ha ancora arrivati";
            out.notRun = race->number;
            return out;
        }
    }
    const int places = std::clamp(options.places, 1, DayPlan::maxLanes);
    const int lanes = lanesOf(from, places);
    // More heats than a final has places: semifinals first, as few as hold a place per heat.
    const bool semis = semifinals.empty() && static_cast<int>(from.size()) > places;
    const int raceCount =
        semis ? std::max(2, (static_cast<int>(from.size()) + places - 1) / places) : 1;
    const int total = places * raceCount;
    const int count = static_cast<int>(from.size());
    const int q = options.firstOfEach ? std::max(0, *options.firstOfEach) : (total - 1) / count;
    if (q * count > total) {
        out.failure = "con i primi " + std::to_string(q) + " di " + std::to_string(count) +
                      " gare i qualificati sono pi\xC3\xB9 dei " + std::to_string(total) + " posti";
        return out;
    }
    out.firstOfEach = q;

    // A bib of another category typed by mistake is no runner of this one.
    std::set<int> ofGroup;
    for (const PlannedRace* race : group) {
        for (const PlannedRunner& runner : race->runners) {
            ofGroup.insert(runner.bib);
        }
    }
    // The first Q of each race on their place; the others wait for a place on time.
    std::vector<Qualifier> onPlace;
    std::vector<Qualifier> others;
    std::set<int> seen;
    for (const PlannedRace* race : from) {
        int place = 0;
        for (const PlannedFinish& finish : results.at(race->number)) {
            // A runner stopped twice counts once, at their first arrival; no time, no place.
            if (finish.hundredths <= 0 || !ofGroup.count(finish.bib) ||
                !seen.insert(finish.bib).second) {
                continue;
            }
            ++place;
            Qualifier runner{finish.bib, finish.hundredths, race->number, place, place <= q};
            (runner.onPlace ? onPlace : others).push_back(runner);
        }
    }
    const auto byTime = [](const Qualifier& a, const Qualifier& b) {
        if (a.hundredths != b.hundredths) {
            return a.hundredths < b.hundredths;
        }
        return a.race != b.race ? a.race < b.race : a.place < b.place;
    };
    std::sort(onPlace.begin(), onPlace.end(), byTime);
    std::sort(others.begin(), others.end(), byTime);
    out.qualifiers = onPlace;
    std::size_t free = total > static_cast<int>(onPlace.size())
                           ? static_cast<std::size_t>(total) - onPlace.size()
                           : 0;
    std::size_t taken = std::min(free, others.size());
    if (taken > 0 && taken < others.size() &&
        others[taken].hundredths == others[taken - 1].hundredths) {
        // A tie at the last place. Equal hundredths of one race are parted by their order of
        // arrival; across races they are a tie.
        const std::int64_t tied = others[taken - 1].hundredths;
        std::size_t first = taken - 1;
        while (first > 0 && others[first - 1].hundredths == tied) {
            --first;
        }
        std::size_t end = taken;
        while (end < others.size() && others[end].hundredths == tied) {
            ++end;
        }
        std::set<int> racesTied;
        for (std::size_t i = first; i < end; ++i) {
            racesTied.insert(others[i].race);
        }
        std::string names;
        for (std::size_t i = first; i < end; ++i) {
            names += (names.empty() ? "" : ", ") + std::to_string(others[i].bib) + " (gara " +
                     std::to_string(others[i].race) + ")";
        }
        const std::string what =
            "parit\xC3\xA0 all'ultimo posto a " + timeText(tied) + ": pettorali " + names;
        const std::size_t room = static_cast<std::size_t>(lanes) * raceCount - onPlace.size();
        if (racesTied.size() == 1) {
            // All in one race: its order of arrival decides.
        } else if (end <= room) {
            taken = end;
            out.notes.push_back(what + ": tutti in " + (semis ? "semifinale" : "finale") +
                                ", le corsie bastano");
        } else {
            taken = first;
            out.notes.push_back(what +
                                ": le corsie non bastano per tutti, nessuno di loro \xC3\xA8 "
                                "stato messo; scegliere chi corre e aggiungerlo in "
                                "programma.csv");
        }
    }
    out.qualifiers.insert(out.qualifiers.end(), others.begin(),
                          others.begin() + static_cast<std::ptrdiff_t>(taken));
    if (out.qualifiers.empty()) {
        out.failure = "nessun arrivato con un tempo: nessuno va in finale";
        return out;
    }
    // One note a race, however many of its runners have no time: the window has room for few.
    for (const PlannedRace* race : from) {
        std::vector<int> untimed;
        for (const PlannedRunner& runner : race->runners) {
            if (!seen.count(runner.bib)) {
                untimed.push_back(runner.bib);
            }
        }
        if (untimed.empty()) {
            continue;
        }
        std::string bibs;
        for (const int bib : untimed) {
            bibs += (bibs.empty() ? "" : ", ") + std::to_string(bib);
        }
        out.notes.push_back(raceName(*race) + ": senza tempo, " +
                            (untimed.size() == 1 ? "non qualificato il pettorale "
                                                 : "non qualificati i pettorali ") +
                            bibs);
    }

    // Seeded: those through on their place first, each group by time; dealt over the
    // semifinals forth and back; lanes from the middle.
    std::vector<std::vector<const Qualifier*>> seeded(raceCount);
    for (std::size_t i = 0; i < out.qualifiers.size(); ++i) {
        const std::size_t round = i / raceCount;
        const std::size_t at = i % raceCount;
        seeded[round % 2 == 0 ? at : raceCount - 1 - at].push_back(&out.qualifiers[i]);
    }
    const std::string label = titleStem(from, labelOf(from.front()->category));
    const Round round = semis ? Round::semifinal : Round::final;
    int number = plan.nextNumber();
    for (int i = 0; i < raceCount; ++i) {
        PlannedRace race;
        race.number = number++;
        race.round = round;
        race.category = from.front()->category;
        race.title = raceTitle(label, round, i + 1, raceCount);
        const int width = std::max(lanes, static_cast<int>(seeded[i].size()));
        const std::vector<int> order = lanesBySeed(std::min(width, DayPlan::maxLanes));
        for (std::size_t j = 0; j < seeded[i].size() && j < order.size(); ++j) {
            race.runners.push_back({order[j], seeded[i][j]->bib});
        }
        std::sort(race.runners.begin(), race.runners.end(),
                  [](const PlannedRunner& a, const PlannedRunner& b) { return a.lane < b.lane; });
        out.races.push_back(std::move(race));
    }
    return out;
}

}  // namespace zanto
