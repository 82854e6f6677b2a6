#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "log/archive_file.h"
#include "results/rankings.h"
#include "results/start_list.h"

namespace zanto {

inline constexpr const char* headingFileName = "titolo.txt";

// classifica-2003-03-14.html and .csv beside the archive.
std::filesystem::path rankingsPathFor(const std::filesystem::path& archive, const std::string& day,
                                      const char* extension);

// The sheet's heading from titolo.txt in `folder` (1252, at most a few lines); empty when there
// is none.
std::string loadHeading(const std::filesystem::path& folder);

struct DayFiles {
    std::vector<std::filesystem::path> written;
    // Each day's rankings as written, with its stops to mend; they point into the list given.
    std::vector<DayRankings> days;
    // What could not be read or written, and why; nothing when all went well.
    std::filesystem::path failedPath;
    FileResult failure{true};
};

// Writes the rankings of each of `days` beside the archive, from all of the archive's races of
// that day and the start list of its folder. Each file is replaced whole or left as it was.
DayFiles writeRankingFiles(const std::filesystem::path& archive, const std::set<std::string>& days,
                           const StartList& list);

}  // namespace zanto
