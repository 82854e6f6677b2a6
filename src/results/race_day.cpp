#include "results/race_day.h"

#include <cstdint>
#include <optional>

namespace zanto {

namespace {

// Hands the reader only the lines that can matter to the days wanted: every start line and
// empty line (they open races and may close them and their blocks), and the other lines of
// races of those days. A stop of another day is never parsed, so a day's rankings cost little more
// than reading the archive's bytes.
class DayLineFilter {
  public:
    DayLineFilter(RaceResultsReader& reader, const std::set<std::string>& days,
                  const RaceResultsReader::RowSink& sink)
        : reader_(reader), days_(days), sink_(sink) {}

    bool feed(std::string_view bytes) {
        if (const auto end = bytes.find(endOfData); end != std::string_view::npos) {
            bytes = bytes.substr(0, end);
            ended_ = true;
        }
        while (!bytes.empty()) {
            if (afterCr_ && bytes.front() == '\n') {
                bytes.remove_prefix(1);
            }
            afterCr_ = false;
            std::size_t end = 0;
            while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') {
                ++end;
            }
            if (end == bytes.size()) {
                add(bytes);
                break;
            }
            add(bytes.substr(0, end));
            afterCr_ = bytes[end] == '\r';
            bytes.remove_prefix(end + 1);
            endLine();
        }
        if (ended_) {
            finish();
        }
        return !ended_;
    }
    void finish() {
        if (open_) {
            endLine();
        }
    }

  private:
    static constexpr char endOfData = 26;

    void add(std::string_view part) {
        open_ = open_ || !part.empty();
        if (!tooLong_ && line_.size() + part.size() <= RaceResultsReader::maxLineBytes) {
            line_ += part;
        } else {
            tooLong_ = true;
        }
    }
    void endLine() {
        if (!tooLong_) {
            readLine(line_);
        }
        line_.clear();
        tooLong_ = false;
        open_ = false;
    }
    void readLine(std::string_view line) {
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) {
            // The end of a block, or an Enter typed in a race: the reader tells which by the
            // stop that follows.
        } else if (const auto start = startLineIn(line)) {
            // "2003-03-14", made by hand: a start line in every dozen lines of a large archive.
            std::string date = "0000-00-00";
            for (int i = 3, year = start->year; i >= 0; --i, year /= 10) {
                date[i] = static_cast<char>('0' + year % 10);
            }
            date[5] = static_cast<char>('0' + start->month / 10);
            date[6] = static_cast<char>('0' + start->month % 10);
            date[8] = static_cast<char>('0' + start->day / 10);
            date[9] = static_cast<char>('0' + start->day % 10);
            wanted_ = days_.contains(date);
        } else if (!wanted_) {
            return;
        }
        reader_.readLine(line, sink_);
    }

    RaceResultsReader& reader_;
    const std::set<std::string>& days_;
    const RaceResultsReader::RowSink& sink_;
    std::string line_;
    bool open_ = false;
    bool tooLong_ = false;
    bool afterCr_ = false;
    bool ended_ = false;
    bool wanted_ = false;
};

FileResult readArchive(const std::filesystem::path& archive,
                       const RaceResultsReader::RowSink& sink) {
    RaceResultsReader reader;
    bool fromStart = true;
    const FileResult read = readFile(
        archive, [&](std::string_view piece) { return reader.feed(piece, sink); }, fromStart,
        ReadLimits{UINT64_MAX});
    if (read.ok) {
        reader.finish(sink);
    }
    return read;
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
                        std::map<std::string, RaceDay>& out) {
    RaceDayCollector collector(days);
    RaceResultsReader reader;
    const RaceResultsReader::RowSink sink = [&collector](const FinisherRow& row) {
        collector.add(row);
    };
    DayLineFilter filter(reader, days, sink);
    bool fromStart = true;
    const FileResult read = readFile(
        archive, [&](std::string_view piece) { return filter.feed(piece); }, fromStart,
        ReadLimits{UINT64_MAX});
    if (read.ok) {
        filter.finish();
    }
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
