#pragma once

#include <filesystem>
#include <string>

#include "log/archive_file.h"
#include "log/save_report.h"
#include "plan/day_plan.h"
#include "results/day_files.h"
#include "results/start_list.h"

namespace zanto {

// The roles the plan of `folder` (programma.csv) gives the races of a day, for its rankings;
// none when there is no plan. The plan is read once, now. With `onlyDay`, it is that day's plan
// and gives no other day a role.
RolesOfDay planRolesFor(const std::filesystem::path& folder, const StartList& list,
                        const std::string& onlyDay = {});

// Writes the start sheets of `plan` for `day` in `folder`, replacing the file whole.
FileResult writeStartSheets(const std::filesystem::path& folder, const DayPlan& plan,
                            const StartList& list, const std::string& day);

// programma.csv and the start sheets of `day` written for `plan`, in that order, each replaced
// whole; the first that cannot be written stops the rest.
DayFiles writePlanFiles(const std::filesystem::path& folder, const DayPlan& plan,
                        const StartList& list, const std::string& day);

// At a save: the start sheets of `day` made again when programma.csv has changed since they
// were written (or they are missing). A sheet that cannot be written goes into the report.
void refreshStartSheets(const std::filesystem::path& folder, const StartList& list,
                        const std::string& day, SaveReport& report);

}  // namespace zanto
