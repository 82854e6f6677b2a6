#include "app/race_day_files.h"

#include "platform/os/file_error.h"
#include "results/day_files.h"
#include "results/race_day.h"
#include "results/runner.h"

namespace zanto {

RaceLog::RunnerLookup runnerLookupFor(const StartList& list) {
    return [&list](const FinisherRow& row) { return runnerColumns(runnerOf(list, row.stop.note)); };
}

bool writeDayRankings(const std::filesystem::path& archive, std::string_view block,
                      const StartList& list, std::FILE* err) {
    const std::set<std::string> days = daysOfBlock(block);
    if (days.empty()) {
        return true;
    }
    const DayFiles files = writeRankingFiles(archive, days, list);
    if (!files.failure.ok) {
        std::fprintf(err,
                     "zanto: the day's rankings could not be written (%s: %s); the log is saved "
                     "in %s, and \"zanto --classifica\" writes them from there.\n",
                     platform::pathText(files.failedPath).c_str(),
                     platform::describe(files.failure.error), platform::pathText(archive).c_str());
        return false;
    }
    return true;
}

}  // namespace zanto
