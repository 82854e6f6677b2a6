#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "log/race_log.h"
#include "log/save_report.h"
#include "results/start_list.h"

namespace zanto {

// After a save: the rankings and podiums of every day that `block` gave finishers to, made
// again from the whole archive and the day's plan beside it, and the start sheets of `today`
// when the plan has changed. A file that cannot be written goes into the save's report and
// changes nothing of the save; "zanto --classifica" makes it again. The finishers of the
// block's races that the rankings leave out or may give to the wrong runner go into the
// report too.
void writeDayRankings(const std::filesystem::path& archive, std::string_view block,
                      const StartList& list, const std::string& today, SaveReport& report);

}  // namespace zanto
