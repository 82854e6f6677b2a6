#include "plan/seed_times.h"

#include <cstdint>

#include "log/race_results.h"
#include "results/runner.h"

namespace zanto {

FileResult readSeedTimes(const std::filesystem::path& archive, const StartList& list,
                         SeedTimes& times) {
    std::error_code error;
    if (!std::filesystem::exists(archive, error)) {
        return FileResult{true};
    }
    RaceResultsReader reader;
    const RaceResultsReader::RowSink sink = [&](const FinisherRow& row) {
        const Runner runner = runnerOf(list, row.stop.note);
        // A time of nothing or less is a mistyped line, not a record.
        if (runner.kind != Runner::Kind::entrant || row.stop.hundredths <= 0) {
            return;
        }
        const auto [at, added] = times.try_emplace(runner.bib, row.stop.hundredths);
        if (!added && row.stop.hundredths < at->second) {
            at->second = row.stop.hundredths;
        }
    };
    bool fromStart = true;
    const FileResult read = readFile(
        archive, [&](std::string_view piece) { return reader.feed(piece, sink); }, fromStart,
        ReadLimits{UINT64_MAX});
    if (read.ok) {
        reader.finish(sink);
    }
    return read;
}

}  // namespace zanto
