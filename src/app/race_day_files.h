#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "log/race_log.h"
#include "results/start_list.h"

namespace zanto {

// The results file's runner columns from the start list; the list must outlive the lookup.
RaceLog::RunnerLookup runnerLookupFor(const StartList& list);

// After a save: the rankings of every day that `block` gave finishers to, made again from the
// whole archive and written beside it. A failure is said on `err` and changes nothing of the
// save. True when every file was written.
bool writeDayRankings(const std::filesystem::path& archive, std::string_view block,
                      const StartList& list, std::FILE* err);

}  // namespace zanto
