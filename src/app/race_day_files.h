#pragma once

#include <filesystem>
#include <string_view>

#include "log/race_log.h"
#include "log/save_report.h"
#include "results/start_list.h"

namespace zanto {

// After a save: the rankings of every day that `block` gave finishers to, made again from the
// whole archive and written beside it. A file that cannot be written goes into the save's
// report and changes nothing of the save; "zanto --classifica" makes it again. The finishers of
// the block's races that the rankings leave out or may give to the wrong runner go into the
// report too.
void writeDayRankings(const std::filesystem::path& archive, std::string_view block,
                      const StartList& list, SaveReport& report);

}  // namespace zanto
