#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "log/archive_digest.h"
#include "log/archive_file.h"
#include "log/race_results.h"

namespace zanto {

// What the last save left in the archive, kept beside it (zanto.dat.salvato): its size, its
// CRC-32 and a digest per day of its races. At the next start an archive that differs was
// mended in an editor, and the files made from it are made again: the results file whole, the
// rankings of the days whose digest changed.
struct SavedRecord {
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    DayDigests::Map days;
    // Days whose files the last save could not write: made at the next start all the same.
    std::set<std::string> unwritten;

    static std::filesystem::path pathFor(const std::filesystem::path& archive);
    // Nothing when there is no record, or it cannot be read.
    static std::optional<SavedRecord> load(const std::filesystem::path& archive);
    // Replaced whole: a record is the old one or the new one, never half of one.
    FileResult save(const std::filesystem::path& archive) const;

    bool describes(std::uint64_t archiveSize, std::uint32_t archiveCrc) const {
        return size == archiveSize && crc == archiveCrc;
    }
};

// The days whose files differ between two records: a digest changed, appeared or went.
std::set<std::string> changedDays(const SavedRecord& before, const SavedRecord& now);

// The whole archive read once: its record as a save would leave it, every finisher to `rows`
// and every line that cannot be placed to `damaged`.
struct ArchiveSurvey {
    FileResult read;
    SavedRecord record;
};
ArchiveSurvey surveyArchive(const std::filesystem::path& archive,
                            const RaceResultsReader::RowSink& rows = {},
                            const RaceResultsReader::DamagedSink& damaged = {});

}  // namespace zanto
