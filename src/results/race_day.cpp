#include "results/race_day.h"

#include <cstdint>

namespace zanto {

namespace {

// Every line goes to the one reader, cut by the archive's own line rules, so that the days'
// races are the ones the export and the results file list. `unsaved` follows the archive as
// the end of the session appends it.
FileResult readArchive(const std::filesystem::path& archive, const RaceResultsReader::RowSink& sink,
                       std::string_view unsaved = {}) {
    RaceResultsReader reader;
    bool fromStart = true;
    const FileResult read = readFile(
        archive, [&](std::string_view piece) { return reader.feed(piece, sink); }, fromStart,
        ReadLimits{UINT64_MAX});
    const bool nothingSaved = !read.ok && read.error == platform::FileError::Missing;
    if (!read.ok && !(nothingSaved && !unsaved.empty())) {
        return read;
    }
    if (!unsaved.empty()) {
        // After a Ctrl-Z the saved blocks are still read; the log begins a line of its own.
        if (reader.ended()) {
            reader.readOnAfterEnd();
        }
        reader.endOpenLine(sink);
        reader.feed(unsaved, sink);
        reader.feed("\r\n", sink);
    }
    reader.finish(sink);
    return FileResult{};
}

}  // namespace

const std::string& dayOf(const FinisherRow& row) {
    return row.date.empty() ? row.blockDate : row.date;
}

void RaceDayCollector::add(const FinisherRow& row) {
    const std::string& day = dayOf(row);
    if (!wanted_.contains(day)) {
        return;
    }
    RaceDay& races = days_[day];
    if (races.races.empty() || row.race != lastRace_) {
        races.date = day;
        races.races.push_back({row.raceOfDay, row.startTime, row.title, {}});
        lastRace_ = row.race;
    }
    races.races.back().stops.push_back(row.stop);
}

std::set<std::string> daysOfBlock(std::string_view block) {
    std::set<std::string> days;
    for (const auto& [day, races] : racesOfBlock(block)) {
        days.insert(day);
    }
    return days;
}

std::map<std::string, std::size_t> racesOfBlock(std::string_view block) {
    std::map<std::string, std::size_t> races;
    std::size_t lastRace = 0;
    RaceResultsReader reader;
    const RaceResultsReader::RowSink sink = [&](const FinisherRow& row) {
        if (!dayOf(row).empty() && row.race != lastRace) {
            ++races[dayOf(row)];
        }
        lastRace = row.race;
    };
    reader.feed(block, sink);
    reader.finish(sink);
    return races;
}

FileResult readRaceDays(const std::filesystem::path& archive, const std::set<std::string>& days,
                        std::map<std::string, RaceDay>& out, std::string_view unsaved) {
    RaceDayCollector collector(days);
    const FileResult read = readArchive(
        archive, [&collector](const FinisherRow& row) { collector.add(row); }, unsaved);
    out = std::move(collector.days());
    return read;
}

FileResult latestRaceDay(const std::filesystem::path& archive, std::string& day) {
    day.clear();
    return readArchive(archive, [&day](const FinisherRow& row) {
        if (dayOf(row) > day) {
            day = dayOf(row);
        }
    });
}

}  // namespace zanto
