#include "app/race_day_files.h"

#include "results/day_files.h"
#include "results/race_day.h"

namespace zanto {

void writeDayRankings(const std::filesystem::path& archive, std::string_view block,
                      const StartList& list, SaveReport& report) {
    const std::set<std::string> days = daysOfBlock(block);
    if (days.empty()) {
        return;
    }
    const DayFiles files = writeRankingFiles(archive, days, list);
    if (!files.failure.ok) {
        report.fileNotWritten(files.failedPath, files.failure.error, false);
    }
}

}  // namespace zanto
