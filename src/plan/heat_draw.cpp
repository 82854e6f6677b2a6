/*
 * Turns a start list into heats with lanes. drawHeats splits the entrants into groups, and each
 * group is shuffled, sorted by seed time, spread over heats, given lanes and added to the plan as
 * titled races. The shuffle has to come before the stable sort, which keeps the drawn order among
 * equals. Heats point into the sorted runners and those point into the start list, so neither may
 * be reordered or resized until the lanes are set. One random engine runs through the groups in
 * turn.
 */
#include "plan/heat_draw.h"

#include <algorithm>
#include <optional>
#include <random>

#include "platform/windows1252.h"
#include "results/csv_records.h"

namespace zanto {

namespace {

// A runner with the time that seeds them; an unset time means none is known, which is not the same
// as zero and sorts last.
struct Seeded {
    const Entrant* entrant = nullptr;
    std::optional<std::int64_t> time;
};

// The draw is the same on every platform for a seed: the engine's sequence is fixed by the
// standard, and the shuffle is written here rather than left to a library's distribution.
void shuffle(std::vector<Seeded>& runners, std::mt19937_64& engine) {
    // Works from the end: position i - 1 swaps with one of the first i, itself included, so a
    // group of n takes n - 1 numbers from the engine and a group of one takes none.
    for (std::size_t i = runners.size(); i > 1; --i) {
        const std::size_t j = static_cast<std::size_t>(engine() % i);
        std::swap(runners[i - 1], runners[j]);
    }
}

// The fastest first, then those without a time in their drawn order; equal times keep theirs.
void seed(std::vector<Seeded>& runners) {
    std::stable_sort(runners.begin(), runners.end(), [](const Seeded& a, const Seeded& b) {
        if (a.time.has_value() != b.time.has_value()) {
            return a.time.has_value();
        }
        // Two runners without a time compare as equal here, which leaves them in the shuffled
        // order.
        return a.time && *a.time < *b.time;
    });
}

// Its runners are pointers into the group's sorted vector, so their addresses also tell their seed
// order.
struct Heat {
    std::string name;  // as the list gives it; empty for a drawn heat
    std::vector<const Seeded*> runners;
};

// Lanes for a heat of runners in seed order: lanes the list gives where they are free, the
// others by seed from the middle.
std::vector<PlannedRunner> laned(const Heat& heat, int lanes, const std::string& label,
                                 std::vector<std::string>& problems) {
    std::vector<PlannedRunner> out;
    // Indexed by the lane number itself, hence the extra element; slot 0 stays unused.
    std::vector<bool> taken(DayPlan::maxLanes + 1, false);
    std::vector<const Seeded*> waiting;
    for (const Seeded* runner : heat.runners) {
        const int lane = runner->entrant->lane;
        // Runners come in seed order, so when two are given the same lane the faster seed keeps it
        // and the other waits for a free one, with a note in the problems.
        if (lane > 0 && !taken[lane]) {
            taken[lane] = true;
            out.push_back({lane, runner->entrant->bib});
        } else {
            if (lane > 0) {
                problems.push_back("corsia " + std::to_string(lane) + " gi\xC3\xA0 presa in " +
                                   label + ": pettorale " + std::to_string(runner->entrant->bib) +
                                   " in un'altra corsia");
            }
            waiting.push_back(runner);
        }
    }
    // A heat fuller than the usual lanes widens to its own size: 9 runners with 8 lanes are laned
    // over 9, up to maxLanes.
    const int width = std::max(lanes, static_cast<int>(heat.runners.size()));
    std::vector<int> free;
    for (const int lane : lanesBySeed(std::min(width, DayPlan::maxLanes))) {
        if (!taken[lane]) {
            free.push_back(lane);
        }
    }
    // A lane outside the track's width that the list took leaves room inside it for the others.
    for (int lane = 1; lane <= DayPlan::maxLanes && free.size() < waiting.size(); ++lane) {
        if (!taken[lane] && std::find(free.begin(), free.end(), lane) == free.end()) {
            free.push_back(lane);
        }
    }
    // Both lists are in seed order, so the best seed still waiting gets the most central lane
    // left. With lane 4 of 8 taken, the first one waiting gets 5, the next 3.
    for (std::size_t i = 0; i < waiting.size() && i < free.size(); ++i) {
        out.push_back({free[i], waiting[i]->entrant->bib});
    }
    // Those left when the lanes run out are the last in seed order; they are reported and do not
    // enter the race.
    for (std::size_t i = free.size(); i < waiting.size(); ++i) {
        problems.push_back(label + " ha pi\xC3\xB9 di 10 corridori: pettorale " +
                           std::to_string(waiting[i]->entrant->bib) + " senza batteria");
    }
    return out;
}

// Deals runners in seed order over `count` heats, forth and back.
std::vector<Heat> dealt(const std::vector<Seeded>& runners, std::size_t count) {
    std::vector<Heat> heats(count);
    for (std::size_t i = 0; i < runners.size(); ++i) {
        const std::size_t round = i / count;
        const std::size_t at = i % count;
        // Odd rounds run backwards: with 3 heats, runners 0 to 6 go to heats 0 1 2 2 1 0 0. Needs
        // a count above zero.
        heats[round % 2 == 0 ? at : count - 1 - at].runners.push_back(&runners[i]);
    }
    return heats;
}

// Heats the list names «2» before «10», and «A» before «B».
bool heatBefore(const std::string& a, const std::string& b) {
    const int numberA = wholeNumberOf(a, 999999);
    const int numberB = wholeNumberOf(b, 999999);
    if (numberA > 0 && numberB > 0) {
        return numberA < numberB;
    }
    if ((numberA > 0) != (numberB > 0)) {
        return numberA > 0;
    }
    return a < b;
}

// The heats the list gives, and those it does not give a heat to in the smallest ones.
std::vector<Heat> given(const std::vector<Seeded>& runners) {
    std::vector<Heat> heats;
    for (const Seeded& runner : runners) {
        const std::string& name = runner.entrant->heat;
        if (!name.empty() && std::none_of(heats.begin(), heats.end(),
                                          [&](const Heat& heat) { return heat.name == name; })) {
            heats.push_back({name, {}});
        }
    }
    std::sort(heats.begin(), heats.end(),
              [](const Heat& a, const Heat& b) { return heatBefore(a.name, b.name); });
    const auto heatOf = [&](const std::string& name) {
        return std::find_if(heats.begin(), heats.end(),
                            [&](const Heat& heat) { return heat.name == name; });
    };
    // Runners with a heat are placed first, so that the sizes compared below already include them.
    for (const Seeded& runner : runners) {
        if (!runner.entrant->heat.empty()) {
            heatOf(runner.entrant->heat)->runners.push_back(&runner);
        }
    }
    for (const Seeded& runner : runners) {
        if (runner.entrant->heat.empty()) {
            // Sizes are compared afresh for each runner, and the first of equal heats wins: with
            // heats of 5 and 4, the first runner goes to the second heat, the next to the first.
            // There must be at least one heat, which the caller ensures by coming here only when
            // some runner has one.
            const auto smallest = std::min_element(
                heats.begin(), heats.end(),
                [](const Heat& a, const Heat& b) { return a.runners.size() < b.runners.size(); });
            smallest->runners.push_back(&runner);
        }
    }
    // In seed order inside each heat, as the lanes are given by it.
    for (Heat& heat : heats) {
        // The runners appended last may be faster than those before them; comparing addresses
        // within the one sorted vector restores seed order.
        std::stable_sort(heat.runners.begin(), heat.runners.end(),
                         [&](const Seeded* a, const Seeded* b) { return a < b; });
    }
    return heats;
}

}  // namespace

std::vector<int> lanesBySeed(int lanes) {
    std::vector<int> out;
    const int middle = (lanes + 1) / 2;
    for (int step = 0; static_cast<int>(out.size()) < lanes; ++step) {
        // Even steps go down from the middle, odd ones up: for 5 lanes the middle is 3 and the
        // order 3 4 2 5 1.
        const int lane = step % 2 == 0 ? middle - step / 2 : middle + (step + 1) / 2;
        if (lane >= 1 && lane <= lanes) {
            out.push_back(lane);
        }
    }
    return out;
}

std::string groupLabel(const std::string& group, bool bySex) {
    // The letters are spelled out only for groups by sex; a category called "M" stays "M".
    if (bySex) {
        if (group == "M" || group == "F") {
            return group == "M" ? "MASCHI" : "FEMMINE";
        }
    }
    return upperAscii(group);
}

std::string raceTitle(const std::string& label, Round round, int number, int count) {
    std::string title = label;
    const auto add = [&](const std::string& word) { title += (title.empty() ? "" : " ") + word; };
    switch (round) {
        case Round::heat:
            add("BATT. " + std::to_string(number));
            break;
        case Round::semifinal:
            // A lone semifinal has no number, while a heat is numbered even when it is the only
            // one.
            add(count > 1 ? "SEMIFINALE " + std::to_string(number) : std::string("SEMIFINALE"));
            break;
        case Round::final:
            add("FINALE");
            break;
    }
    return title;
}

DrawnHeats drawHeats(const StartList& list, const SeedTimes& times, const DrawOptions& options) {
    DrawnHeats out;
    const bool byCategory = list.hasCategories();
    const bool bySex = !byCategory && list.hasSexes();
    // Returns a reference, so the shared empty name has to be static to outlive the call.
    const auto groupOf = [&](const Entrant& entrant) -> const std::string& {
        static const std::string everyone;
        return byCategory ? entrant.category : bySex ? entrant.sex : everyone;
    };
    std::vector<std::string> groups;
    for (const Entrant& entrant : list.entrants()) {
        if (std::find(groups.begin(), groups.end(), groupOf(entrant)) == groups.end()) {
            groups.push_back(groupOf(entrant));
        }
    }
    const int perHeat = std::clamp(options.perHeat, 1, DayPlan::maxLanes);
    // Shared by the groups, so a change in the size of one shifts the numbers drawn for those
    // after it.
    std::mt19937_64 engine(options.seed);
    for (const std::string& group : groups) {
        std::vector<Seeded> runners;
        for (const Entrant& entrant : list.entrants()) {
            if (groupOf(entrant) == group) {
                const auto time = times.find(entrant.bib);
                runners.push_back({&entrant, time == times.end()
                                                 ? std::nullopt
                                                 : std::optional<std::int64_t>(time->second)});
            }
        }
        shuffle(runners, engine);
        seed(runners);
        // One runner with a heat is enough for the whole group to follow the list's heats, and
        // perHeat then no longer sets how many there are.
        const bool heatsGiven = std::any_of(runners.begin(), runners.end(), [](const Seeded& s) {
            return !s.entrant->heat.empty();
        });
        // Rounds up: 17 runners at 8 a heat make (17 + 7) / 8 = 3 heats, dealt as 6, 6 and 5.
        const std::size_t count = (runners.size() + perHeat - 1) / perHeat;
        const std::vector<Heat> heats = heatsGiven ? given(runners) : dealt(runners, count);
        const std::string label = groupLabel(group, bySex);
        for (std::size_t i = 0; i < heats.size(); ++i) {
            PlannedRace race;
            race.round = Round::heat;
            race.category = group;
            // The number is the heat's position in its group, not the list's name for it: heats
            // "A" and "B" become 1 and 2.
            race.title = raceTitle(label, Round::heat, static_cast<int>(i) + 1,
                                   static_cast<int>(heats.size()));
            race.runners = laned(heats[i], perHeat, race.title, out.problems);
            out.plan.add(std::move(race));
        }
    }
    return out;
}

}  // namespace zanto
