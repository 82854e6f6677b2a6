/*
 * Connects the day's plan kept in a folder with the rankings and the start sheets. One part hands
 * out the roles of the races as a function to be called later for each day; the others write the
 * plan and its sheets. The plan is written before the sheets, and the refresh at a save relies on
 * that order when it compares the two files' times.
 */
#include "app/day_plan_files.h"

#include <memory>

#include "plan/plan_file.h"
#include "plan/plan_results.h"
#include "plan/start_sheets.h"
#include "results/text_file.h"

namespace zanto {

RolesOfDay planRolesFor(const std::filesystem::path& folder, const StartList& list,
                        const std::string& onlyDay) {
    auto plan = std::make_shared<DayPlan>(DayPlan::load(folder));
    if (plan->empty()) {
        return {};
    }
    // The function shares ownership of the plan, so copies of it stay valid after this call. The
    // start list is held by reference and must outlive the function.
    return [plan, &list, onlyDay](const RaceDay& day) {
        return onlyDay.empty() || day.date == onlyDay ? raceRolesOf(*plan, day, list) : RaceRoles{};
    };
}

FileResult writeStartSheets(const std::filesystem::path& folder, const DayPlan& plan,
                            const StartList& list, const std::string& day) {
    return replaceWholeFile(startSheetsPathFor(folder, day),
                            startSheetsHtml(plan, list, loadHeading(folder), day));
}

DayFiles writePlanFiles(const std::filesystem::path& folder, const DayPlan& plan,
                        const StartList& list, const std::string& day) {
    DayFiles files;
    const std::filesystem::path planPath = folder / DayPlan::fileName;
    // Sheets are not written for a plan that could not be saved, so paper and plan file do not
    // disagree.
    if (const FileResult saved = savePlan(folder, plan, list); !saved.ok) {
        files.failedPath = planPath;
        files.failure = saved;
        return files;
    }
    files.written.push_back(planPath);
    const std::filesystem::path sheets = startSheetsPathFor(folder, day);
    if (const FileResult written = writeStartSheets(folder, plan, list, day); !written.ok) {
        files.failedPath = sheets;
        files.failure = written;
        return files;
    }
    files.written.push_back(sheets);
    return files;
}

void refreshStartSheets(const std::filesystem::path& folder, const StartList& list,
                        const std::string& day, SaveReport& report) {
    std::error_code error;
    const std::filesystem::path planPath = folder / DayPlan::fileName;
    const auto planTime = std::filesystem::last_write_time(planPath, error);
    if (error) {
        return;  // no plan
    }
    const std::filesystem::path sheets = startSheetsPathFor(folder, day);
    const auto sheetsTime = std::filesystem::last_write_time(sheets, error);
    // An error here, such as missing sheets, leads on to writing them. Equal times count as up to
    // date; sheets of 10:02 beside a plan of 10:05 are made again.
    if (!error && sheetsTime >= planTime) {
        return;
    }
    const DayPlan plan = DayPlan::load(folder);
    if (const FileResult written = writeStartSheets(folder, plan, list, day); !written.ok) {
        report.fileNotWritten(sheets, written.error, false);
    }
}

}  // namespace zanto
