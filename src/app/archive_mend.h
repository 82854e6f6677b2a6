#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "log/archive_file.h"
#include "log/race_results.h"
#include "log/saved_record.h"
#include "results/start_list.h"

namespace zanto {

// What making the files again from the archive did.
struct Mend {
    FileResult read{true};                       // of the archive
    std::vector<std::filesystem::path> written;  // risultati.csv first, then the rankings
    std::set<std::string> days;                  // whose rankings were made again
    std::filesystem::path failedPath;            // the first file that could not be written
    FileResult failure{true};
    std::vector<DamagedLine> damagedLines;  // the first few, numbered as the archive's lines
    std::size_t damagedCount = 0;
    bool lineFeedsOnly = false;  // lines parted by LF alone, as an editor saves them
    std::string latestDay;       // of the archive's finishers; empty when there are none
    SavedRecord record;          // of the archive as it was read

    bool wroteAll() const { return read.ok && failure.ok; }
};

inline constexpr std::size_t mendDamagedKept = 20;

// After zanto.dat was mended in an editor: risultati.csv made again whole from the archive, and
// the rankings of every day that differs from `before` (all of them without a record) and of
// `alsoDays` (with `latestDay`, also of the archive's latest day). Each file is replaced whole or
// left as it was.
Mend remakeFromArchive(const std::filesystem::path& archive, const StartList& list,
                       const std::optional<SavedRecord>& before,
                       const std::set<std::string>& alsoDays = {}, bool latestDay = false);

// What the mend did, in the operator's words (Windows-1252, CR LF between lines), for the box
// at start-up; `mended`: the archive differs from what the last save left (else files the last
// save could not write were made).
std::string mendText(const Mend& mend, const std::string& archiveName, bool mended = true);

}  // namespace zanto
