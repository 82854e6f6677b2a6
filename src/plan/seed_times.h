#pragma once

#include <filesystem>

#include "log/archive_file.h"
#include "plan/heat_draw.h"
#include "results/start_list.h"

namespace zanto {

// Every runner's best time over the whole archive, by the bib typed after a stop (runners of
// the list only), read piece by piece. A missing archive gives no times and no failure.
FileResult readSeedTimes(const std::filesystem::path& archive, const StartList& list,
                         SeedTimes& times);

}  // namespace zanto
