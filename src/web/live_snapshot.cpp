#include "web/live_snapshot.h"

#include <algorithm>
#include <fstream>

#include "platform/windows1252.h"
#include "results/day_files.h"
#include "results/race_day.h"
#include "results/rankings.h"
#include "results/result_texts.h"
#include "results/results_sheet.h"
#include "results/runner.h"

namespace zanto::web {

namespace {

constexpr double secondsPerDay = 86400;
constexpr const char* zeroLaneTime = "    0.00";
// Far more than a school's archive holds; the rest is not read, so a huge file costs no time.
constexpr std::size_t archiveReadLimit = 64 * 1024 * 1024;

bool sameRace(const FinisherRow& a, const FinisherRow& b) {
    return a.race == b.race;
}

std::filesystem::file_time_type modified(const std::filesystem::path& file) {
    std::error_code ignored;
    return std::filesystem::last_write_time(file, ignored);
}

std::string_view lastStartLine(std::string_view log) {
    std::size_t end = log.size();
    while (end > 0) {
        std::size_t begin = log.rfind('\n', end - 1);
        begin = begin == std::string_view::npos ? 0 : begin + 1;
        std::string_view line = log.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (readStartLine(line)) {
            return line;
        }
        if (begin == 0) {
            break;
        }
        end = begin - 1;
    }
    return {};
}

}  // namespace

SnapshotMaker::SnapshotMaker(const std::filesystem::path& archive, bool privateNames)
    : folder_(archive.parent_path()),
      startList_(StartList::load(folder_)),
      startListTime_(modified(folder_ / StartList::fileName)),
      names_(privateNames ? NameStyle::reserved(startList_) : NameStyle::full()),
      heading_(loadHeading(folder_)),
      privateNames_(privateNames) {
    std::ifstream file(archive, std::ios::binary);
    const auto keep = [this](const FinisherRow& row) {
        if (!dayOf(row).empty()) {
            archiveRows_.push_back(row);
        }
    };
    std::string piece(64 * 1024, '\0');
    std::size_t read = 0;
    while (file && read < archiveReadLimit) {
        file.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const auto got = static_cast<std::size_t>(file.gcount());
        if (got == 0 || !archiveRead_.feed(std::string_view(piece.data(), got), keep)) {
            break;
        }
        read += got;
    }
    archiveRead_.finish(keep);
    // A saved block ends the archive: what the session logs is a race of its own.
    archiveRead_.readLine("", nullptr);
}

bool SnapshotMaker::refreshStartList() {
    const auto time = modified(folder_ / StartList::fileName);
    if (time == startListTime_) {
        return false;
    }
    startListTime_ = time;
    startList_ = StartList::load(folder_);
    // The style points into the list it was made from.
    names_ = privateNames_ ? NameStyle::reserved(startList_) : NameStyle::full();
    return true;
}

std::string SnapshotMaker::rankingsSheet(const std::vector<const FinisherRow*>& dayRows,
                                         const std::string& day) const {
    RaceDayCollector collector({day});
    for (const FinisherRow* row : dayRows) {
        collector.add(*row);
    }
    const auto found = collector.days().find(day);
    if (found == collector.days().end()) {
        return {};
    }
    return rankingsHtml(rankDay(found->second, startList_), heading_, names_);
}

LiveSnapshot SnapshotMaker::make(const TimerNow& now) {
    LiveSnapshot snapshot;
    snapshot.version = ++version_;
    snapshot.madeAt = std::chrono::steady_clock::now();
    snapshot.timeOfDay = static_cast<double>(now.timeOfDay);
    long double elapsed = now.timeOfDay - now.state.raceStart;
    if (elapsed < -secondsPerDay / 2) {
        elapsed += secondsPerDay;
    }
    snapshot.elapsed = static_cast<double>(elapsed);
    snapshot.privateNames = privateNames_;
    snapshot.addresses = addresses_;

    // The session's races, numbered on from the archive's.
    std::vector<FinisherRow> logRows;
    RaceResultsReader reader = archiveRead_;
    const auto collect = [&logRows](const FinisherRow& row) { logRows.push_back(row); };
    reader.feed(now.logText, collect);
    reader.finish(collect);

    const std::string today = isoDate(now.localTime);
    std::vector<const FinisherRow*> dayRows;
    for (const FinisherRow& row : archiveRows_) {
        if (dayOf(row) == today) {
            dayRows.push_back(&row);
        }
    }
    for (const FinisherRow& row : logRows) {
        if (dayOf(row) == today || dayOf(row).empty()) {
            dayRows.push_back(&row);
        }
    }
    snapshot.rankingsHtml = rankingsSheet(dayRows, today);
    snapshot.races = racesNow(dayRows, startList_, names_);

    // The stopped lanes of the race under way carry the names typed on their stop lines.
    std::vector<const FinisherRow*> current;
    for (std::size_t i = 0; i < logRows.size(); ++i) {
        if (i == 0 || !sameRace(logRows[i - 1], logRows[i])) {
            current.clear();
        }
        current.push_back(&logRows[i]);
    }
    for (int lane = 0; lane < laneCount; ++lane) {
        LaneNow& shown = snapshot.lanes[static_cast<std::size_t>(lane)];
        const std::string& text = now.laneTexts[static_cast<std::size_t>(lane)];
        shown.running = now.state.laneRunning[static_cast<std::size_t>(lane)] == 1;
        shown.time = platform::utf8From1252(text.empty() ? std::string(zeroLaneTime) : text);
        snapshot.anyRunning = snapshot.anyRunning || shown.running;
        if (shown.running || lane > now.state.lastStopped) {
            continue;
        }
        for (const FinisherRow* row : current) {
            if (row->stop.number == lane + 1) {
                shown.name = shownRunner(row->stop.note, startList_, names_);
            }
        }
    }

    if (const auto start = readStartLine(lastStartLine(now.logText))) {
        snapshot.heading =
            names_.text("PARTENZA ORE " + clockText(start->hour, start->minute, start->second));
    } else {
        snapshot.heading = names_.text("CRONOMETRO ZANTO");
    }
    return snapshot;
}

}  // namespace zanto::web
