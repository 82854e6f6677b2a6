#pragma once

#include <filesystem>
#include <vector>

#include "log/race_results.h"
#include "log/save_report.h"
#include "results/results_csv.h"
#include "results/start_list.h"

namespace zanto {

// The runner's columns of a finisher, from the start list.
RunnerColumns runnerColumnsOf(const FinisherRow& row, const StartList& list);
// After a save: the saved block's finishers added to the results file beside the archive, the
// runners named from the list. A file that cannot be written goes into the save's report, and
// its rows wait for the next save.
void addSavedResults(const std::filesystem::path& archive, const std::vector<FinisherRow>& rows,
                     const StartList& list, SaveReport& report);

}  // namespace zanto
