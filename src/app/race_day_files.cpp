#include "app/race_day_files.h"

#include "app/day_plan_files.h"
#include "results/day_files.h"
#include "results/race_day.h"
#include "results/runner.h"

namespace zanto {

RaceLog::RunnerLookup runnerLookupFor(const StartList& list) {
    return [&list](const FinisherRow& row) { return runnerColumns(runnerOf(list, row.stop.note)); };
}

void writeDayRankings(const std::filesystem::path& archive, std::string_view block,
                      const StartList& list, const std::string& today, SaveReport& report) {
    const std::filesystem::path folder = archive.parent_path();
    refreshStartSheets(folder, list, today, report);
    const std::set<std::string> days = daysOfBlock(block);
    if (days.empty()) {
        return;
    }
    const DayFiles files = writeRankingFiles(archive, days, list, planRolesFor(folder, list));
    if (!files.failure.ok) {
        report.fileNotWritten(files.failedPath, files.failure.error, false);
    }
}

}  // namespace zanto
