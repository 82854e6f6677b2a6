#include "plan/seed_times.h"

#include <cstdint>
#include <unordered_map>

#include "log/archive_lines.h"
#include "log/race_results.h"

namespace zanto {

namespace {

// The bib a stop's note begins with, as runnerOf reads it, without making the runner.
int bibOfNote(std::string_view note) {
    note = withoutBlanks(note);
    const std::size_t end = note.find_first_of(" \t");
    return bibOf(note.substr(0, end));
}

}  // namespace

FileResult readSeedTimes(const std::filesystem::path& archive, const StartList& list,
                         SeedTimes& times) {
    std::error_code error;
    if (!std::filesystem::exists(archive, error)) {
        return FileResult{true};
    }
    // Only stop lines matter, wherever they are: a time is a time whichever race it was run in.
    ArchiveLineSplitter splitter(RaceResultsReader::maxLineBytes);
    StopLine stop;
    // A year's archive has tens of thousands of stop lines: a hash keeps each one cheap.
    std::unordered_map<int, std::int64_t> best;
    best.reserve(list.entrants().size() * 2);
    const auto onLine = [&](std::string_view line, bool whole) {
        const auto first = line.find_first_not_of(" \t");
        if (!whole || first == std::string_view::npos ||
            (line[first] != 'S' && line[first] != 's') ||
            readStopLine(line, stop) != StopLineFault::None) {
            return;
        }
        const int bib = bibOfNote(stop.note);
        // A time of nothing or less is a mistyped line, not a record.
        if (bib == 0 || stop.hundredths <= 0) {
            return;
        }
        const auto [at, added] = best.try_emplace(bib, stop.hundredths);
        if (!added && stop.hundredths < at->second) {
            at->second = stop.hundredths;
        }
    };
    bool fromStart = true;
    const FileResult read = readFile(
        archive, [&](std::string_view piece) { return splitter.feed(piece, onLine); }, fromStart,
        ReadLimits{UINT64_MAX});
    if (read.ok) {
        splitter.finish(onLine);
    }
    // Bibs the list does not have were typed by mistake, or are of another year's runners.
    for (const auto& [bib, time] : best) {
        if (list.find(bib) != nullptr) {
            const auto [at, added] = times.try_emplace(bib, time);
            if (!added && time < at->second) {
                at->second = time;
            }
        }
    }
    return read;
}

}  // namespace zanto
