#pragma once

#include <filesystem>
#include <string>

#include "log/archive_file.h"
#include "plan/day_plan.h"
#include "results/start_list.h"

namespace zanto {

// programma.csv as a spreadsheet opens it and DayPlan reads it back: UTF-8 with its mark, `;`
// between fields, CR LF. One row per runner per race, in the day's order and by lane, with the
// runner's surname, name and class from the list beside the bib so that the teacher can read
// it; a race without runners is one row with only its own columns.
std::string planCsv(const DayPlan& plan, const StartList& list);

// Writes the plan into `folder`, replacing the file whole.
FileResult savePlan(const std::filesystem::path& folder, const DayPlan& plan,
                    const StartList& list);

}  // namespace zanto
