/*
 * Brings the start sheets and the day's ranking files up to date after a save, then tells the
 * save's report which of the new finishers need a look. The saved block gives the number of races
 * it added to each day; the rankings are made for those days, and come back with lists of doubtful
 * stops. Each list is cut down to the day's last races, turned into checks, put in race order and
 * moved to the report, which also takes a file that could not be written.
 */
#include "app/race_day_files.h"

#include <algorithm>
#include <map>
#include <set>
#include "app/day_plan_files.h"

#include "platform/windows1252.h"
#include "results/day_files.h"
#include "results/race_day.h"

namespace zanto {

namespace {

using StopToCheck = SaveReport::StopToCheck;

bool hasBibs(const SheetRace& race) {
    return std::any_of(race.stops.begin(), race.stops.end(),
                       [](const SheetStop& stop) { return stop.runner.bib > 0; });
}

StopToCheck checkOf(const StopToMend& mend, StopToCheck::Why why) {
    StopToCheck check;
    check.why = why;
    check.race = mend.raceNumber;
    check.startTime = mend.startTime;
    check.finishes.push_back({mend.stop.stop.number, mend.stop.stop.hundredths});
    check.bib = mend.stop.runner.bib;
    check.typed = mend.stop.runner.text;
    // A race category is the sign that the stop's runner was found in the list: a stop that
    // carries one must have its entrant set, since it is dereferenced here.
    if (!mend.raceCategory.empty()) {
        // The list's texts are UTF-8; the operator's box is in the log's code page.
        check.runnerCategory = platform::text1252FromUtf8(mend.stop.runner.entrant->category);
        check.raceCategory = platform::text1252FromUtf8(mend.raceCategory);
    }
    return check;
}

// What the operator is told of the day's last `newest` races, those the save added: bibs the
// list does not have (when there is a list), stops without a runner where the race's others have
// one, a runner given twice, a runner in another category's race.
void addStopsToCheck(const DayRankings& day, std::size_t newest, bool listed,
                     std::vector<StopToCheck>& out) {
    // With 5 races and 2 new ones, first is 3, so indexes 3 and 4 count as saved. The min keeps
    // the unsigned subtraction from wrapping when the block counts more races than the day has.
    const std::size_t first = day.races.size() - std::min(newest, day.races.size());
    const auto saved = [first](const StopToMend& mend) { return mend.race >= first; };
    std::vector<std::pair<std::size_t, StopToCheck>> checks;  // by race
    const auto add = [&](const std::vector<StopToMend>& mends, StopToCheck::Why why,
                         bool inBibbedRaceOnly) {
        for (const StopToMend& mend : mends) {
            if (saved(mend) && (!inBibbedRaceOnly || hasBibs(day.races[mend.race]))) {
                checks.emplace_back(mend.race, checkOf(mend, why));
            }
        }
    };
    if (listed) {
        add(day.unknownBibs, StopToCheck::Why::UnknownBib, false);
    }
    // A race in which no stop has a bib was timed without runners, so its stops are not reported
    // one by one.
    add(day.unassigned, StopToCheck::Why::NoRunner, true);
    add(day.unknownNames, StopToCheck::Why::NoRunner, true);
    add(day.otherCategory, StopToCheck::Why::OtherCategory, false);
    // A runner given twice is said once, with every finisher given him.
    for (const StopToMend& mend : day.repeated) {
        if (!saved(mend)) {
            continue;
        }
        // The typed text is compared as well as the bib, so two different texts with the same bib
        // value stay two checks.
        const auto same = std::find_if(checks.begin(), checks.end(), [&](const auto& check) {
            return check.first == mend.race && check.second.why == StopToCheck::Why::Twice &&
                   check.second.bib == mend.stop.runner.bib &&
                   check.second.typed == mend.stop.runner.text;
        });
        if (same == checks.end()) {
            checks.emplace_back(mend.race, checkOf(mend, StopToCheck::Why::Twice));
        } else {
            same->second.finishes.push_back({mend.stop.stop.number, mend.stop.stop.hundredths});
        }
    }
    // front() is valid because checkOf puts one finish in every check. Checks that begin at the
    // same finish keep the order in which they were added, an unknown bib before a repeated one.
    std::stable_sort(checks.begin(), checks.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) {
            return a.first < b.first;
        }
        return a.second.finishes.front().number < b.second.finishes.front().number;
    });
    for (auto& [race, check] : checks) {
        out.push_back(std::move(check));
    }
}

}  // namespace

void writeDayRankings(const std::filesystem::path& archive, std::string_view block,
                      const StartList& list, const std::string& today, SaveReport& report) {
    const std::filesystem::path folder = archive.parent_path();
    // This comes before the test for days, so the sheets are refreshed even when the block gave
    // finishers to no day.
    refreshStartSheets(folder, list, today, report);
    const std::map<std::string, std::size_t> races = racesOfBlock(block);
    std::set<std::string> days;
    for (const auto& [day, count] : races) {
        days.insert(day);
    }
    if (days.empty()) {
        return;
    }
    const DayFiles files = writeRankingFiles(archive, days, list, planRolesFor(folder, list));
    if (!files.failure.ok) {
        report.fileNotWritten(files.failedPath, files.failure.error, false);
    }
    // A failed file does not end the work: the days that came back still give their checks.
    for (const DayRankings& day : files.days) {
        addStopsToCheck(day, races.at(day.date), !list.entrants().empty(), report.stopsToCheck);
    }
}

}  // namespace zanto
