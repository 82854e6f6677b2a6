#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "plan/day_plan.h"
#include "plan/finals.h"
#include "plan/plan_results.h"
#include "results/day_files.h"
#include "results/race_day.h"
#include "results/start_list.h"

namespace zanto {

// The races of `day` that finals are drawn from: those of zanto.dat in `folder`, then those of
// `unsaved`, the log of the session under way (it reaches zanto.dat only at the session's end).
// No archive yet: no race saved.
FileResult readDayRaces(const std::filesystem::path& folder, const std::string& day,
                        std::string_view unsaved, RaceDay& out);

struct NextRound {
    FinalDraw draw;
    // programma.csv and the start sheets, written when the round was drawn.
    DayFiles files;
};

// The final (or the semifinals) of `category` drawn from `results` by the athletics rules of
// drawFinal; when drawn, its races are added to `plan`, and programma.csv and the start sheets
// of `sheetDay` written again with them.
NextRound addNextRound(const std::filesystem::path& folder, DayPlan& plan, const StartList& list,
                       const std::string& category, const FinalOptions& options,
                       const std::map<int, std::vector<PlannedFinish>>& results,
                       const std::string& sheetDay);

}  // namespace zanto
