/*
 * Draws finals from a day's results and puts them into the plan: readDayRaces gathers the results,
 * and addNextRound draws the round, extends the plan and writes its files.
 */
#include "app/next_round.h"

#include "app/day_plan_files.h"
#include "app/timer_app.h"

namespace zanto {

FileResult readDayRaces(const std::filesystem::path& folder, const std::string& day,
                        std::string_view unsaved, RaceDay& out) {
    std::map<std::string, RaceDay> days;
    FileResult read = readRaceDays(folder / TimerApp::archiveFileName, {day}, days, unsaved);
    if (!read.ok && read.error == FileError::Missing) {
        read = FileResult{};  // no archive yet: no race saved
    }
    // A day without races gets an empty entry here, so out then holds nothing but its date.
    out = std::move(days[day]);
    out.date = day;
    return read;
}

NextRound addNextRound(const std::filesystem::path& folder, DayPlan& plan, const StartList& list,
                       const std::string& category, const FinalOptions& options,
                       const std::map<int, std::vector<PlannedFinish>>& results,
                       const std::string& sheetDay) {
    NextRound out;
    out.draw = drawFinal(plan, category, results, options);
    // A failed draw leaves the plan and the files on disk untouched.
    if (!out.draw.failure.empty()) {
        return out;
    }
    // The races must be in the plan before writing, because the files are made from it.
    for (const PlannedRace& race : out.draw.races) {
        plan.add(race);
    }
    out.files = writePlanFiles(folder, plan, list, sheetDay);
    return out;
}

}  // namespace zanto
