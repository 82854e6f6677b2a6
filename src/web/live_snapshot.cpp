#include "web/live_snapshot.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

#include "plan/plan_results.h"
#include "platform/windows1252.h"
#include "results/day_files.h"
#include "results/race_day.h"
#include "results/rankings.h"
#include "results/results_sheet.h"
#include "results/runner.h"
#include "web/web_text.h"

namespace zanto::web {

namespace {

constexpr double secondsPerDay = 86400;
constexpr const char* zeroLaneTime = "    0.00";

bool sameRace(const FinisherRow& a, const FinisherRow& b) {
    return a.race == b.race;
}

std::filesystem::file_time_type modified(const std::filesystem::path& file) {
    std::error_code ignored;
    return std::filesystem::last_write_time(file, ignored);
}

// «ROSSI» as «R.»: nothing of a surname but its initial (a whole UTF-8 character, «Ö.»).
std::string initialOf(const std::string& surname) {
    if (surname.empty()) {
        return {};
    }
    std::size_t length = 1;
    while (length < surname.size() &&
           (static_cast<unsigned char>(surname[length]) & 0xC0) == 0x80) {
        ++length;
    }
    return surname.substr(0, length) + ".";
}

// The same sheet with every name as first name and initial: the runners of the list through
// copies of their entries, typed names and notes shortened.
void shortenNames(DayRankings& day, std::vector<std::unique_ptr<Entrant>>& copies) {
    const auto shorten = [&copies](Runner& runner) {
        if (runner.entrant != nullptr) {
            copies.push_back(std::make_unique<Entrant>(*runner.entrant));
            copies.back()->surname = initialOf(copies.back()->surname);
            runner.entrant = copies.back().get();
        }
        runner.text = privateName(runner.text);
        runner.note = privateName(runner.note);
    };
    for (Ranking& ranking : day.rankings) {
        for (RankedRunner& row : ranking.rows) {
            shorten(row.runner);
        }
    }
    for (SheetRace& race : day.races) {
        for (SheetStop& stop : race.stops) {
            shorten(stop.runner);
            stop.stop.note = privateName(stop.stop.note);
        }
    }
    for (auto* mend : {&day.unassigned, &day.unknownBibs, &day.unknownNames, &day.repeated,
                       &day.otherCategory}) {
        for (StopToMend& stop : *mend) {
            shorten(stop.stop.runner);
            stop.stop.stop.note = privateName(stop.stop.stop.note);
        }
    }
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
        // Also a start glued after a title typed before V.
        if (startLineIn(line)) {
            return line;
        }
        if (begin == 0) {
            break;
        }
        end = begin - 1;
    }
    return {};
}

// The title line of the log's last race: the first line after its start line that holds
// text, when it is no stop line.
std::string titleAfterLastStart(std::string_view log, std::string_view startLine) {
    if (startLine.empty()) {
        return {};
    }
    // A title typed before V and glued to the start line is this race's.
    if (std::string_view before;
        startLineIn(startLine, &before) && !withoutBlanks(before).empty()) {
        return std::string(withoutBlanks(before));
    }
    std::size_t at = static_cast<std::size_t>(startLine.data() - log.data()) + startLine.size();
    while (at < log.size()) {
        std::size_t end = log.find('\n', at);
        if (end == std::string_view::npos) {
            end = log.size();
        }
        std::string_view line = log.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        line = withoutBlanks(line);
        if (line.empty()) {
            continue;
        }
        StopLine stop;
        const StopLineFault fault = readStopLine(line, stop);
        return fault == StopLineFault::NotStop && !startLineIn(line) ? std::string(line)
                                                                     : std::string();
    }
    return {};
}

std::string twoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

std::string isoDate(const platform::LocalTime& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    return text;
}

std::string secondsText(std::int64_t hundredths) {
    const bool negative = hundredths < 0;
    const std::int64_t h = negative ? -hundredths : hundredths;
    const std::int64_t minutes = h / 6000;
    const std::int64_t seconds = (h % 6000) / 100;
    char text[40];
    if (minutes > 0) {
        std::snprintf(text, sizeof text, "%s%lld:%02lld.%02lld", negative ? "-" : "",
                      static_cast<long long>(minutes), static_cast<long long>(seconds),
                      static_cast<long long>(h % 100));
    } else {
        std::snprintf(text, sizeof text, "%s%lld.%02lld", negative ? "-" : "",
                      static_cast<long long>(seconds), static_cast<long long>(h % 100));
    }
    return text;
}

SnapshotMaker::SnapshotMaker(const std::filesystem::path& archive, bool privateNames)
    : archive_(archive),
      folder_(archive.parent_path()),
      startList_(std::make_shared<const StartList>(StartList::load(folder_))),
      startListTime_(modified(folder_ / StartList::fileName)),
      plan_(std::make_shared<const DayPlan>(DayPlan::load(folder_))),
      planTime_(modified(folder_ / DayPlan::fileName)),
      heading_(loadHeading(folder_)),
      privateNames_(privateNames) {}

void SnapshotMaker::setAddresses(std::vector<std::string> addresses) {
    addresses_ = std::move(addresses);
}

void SnapshotMaker::readArchive(const std::string& day) {
    archiveDay_ = day;
    archiveRows_.clear();
    archiveRead_ = RaceResultsReader();
    // The whole archive, a piece at a time, keeping the finishers of the one day.
    std::ifstream file(archive_, std::ios::binary);
    const auto keep = [this](const FinisherRow& row) {
        if (dayOf(row) == archiveDay_) {
            archiveRows_.push_back(row);
        }
    };
    std::string piece(256 * 1024, '\0');
    while (file) {
        file.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const auto got = static_cast<std::size_t>(file.gcount());
        if (got == 0 || !archiveRead_.feed(std::string_view(piece.data(), got), keep)) {
            break;
        }
    }
    archiveRead_.finish(keep);
    archiveRows_.shrink_to_fit();
    // A saved block ends the archive: what the session logs is a race of its own.
    archiveRead_.readLine("", nullptr);
}

void SnapshotMaker::readArchiveFor(const TimerFacts& facts) {
    const std::string today = isoDate(facts.localTime);
    // Taken by a page being made: that reads it when it must.
    std::unique_lock<std::mutex> lock(archiveMutex_, std::try_to_lock);
    if (lock.owns_lock() && archiveDay_ != today) {
        readArchive(today);
    }
}

std::shared_ptr<const StartList> SnapshotMaker::startList() const {
    std::lock_guard<std::mutex> lock(startListMutex_);
    return startList_;
}

std::shared_ptr<const DayPlan> SnapshotMaker::plan() const {
    std::lock_guard<std::mutex> lock(startListMutex_);
    return plan_;
}

bool SnapshotMaker::refreshStartList() {
    bool planChanged = false;
    if (const auto time = modified(folder_ / DayPlan::fileName); time != planTime_) {
        auto plan = std::make_shared<const DayPlan>(DayPlan::load(folder_));
        std::lock_guard<std::mutex> lock(startListMutex_);
        planTime_ = time;
        plan_ = std::move(plan);
        planChanged = true;
    }
    const auto time = modified(folder_ / StartList::fileName);
    {
        std::lock_guard<std::mutex> lock(startListMutex_);
        if (time == startListTime_) {
            return planChanged;
        }
        startListTime_ = time;
    }
    auto list = std::make_shared<const StartList>(StartList::load(folder_));
    std::lock_guard<std::mutex> lock(startListMutex_);
    startList_ = std::move(list);
    return true;
}

std::string SnapshotMaker::shownName(const StartList& startList, std::string_view note) const {
    const Runner runner = runnerOf(startList, note);
    std::string name;
    if (runner.kind == Runner::Kind::entrant) {
        // The name the runner is called by, then the surname: «MARCO ROSSI», «MARCO R.».
        const Entrant& entrant = *runner.entrant;
        const std::string surname = privateNames_ ? initialOf(entrant.surname) : entrant.surname;
        // The start list's names are UTF-8 already; only the log's text is 1252.
        return entrant.name + (entrant.name.empty() || surname.empty() ? "" : " ") + surname;
    }
    name = privateNames_ ? privateName(note) : std::string(note);
    return platform::utf8From1252(name);
}

std::string SnapshotMaker::rankingsSheet(const StartList& startList, const DayPlan& plan,
                                         const std::vector<const FinisherRow*>& dayRows,
                                         const std::string& day) const {
    RaceDayCollector collector({day});
    for (const FinisherRow* row : dayRows) {
        collector.add(*row);
    }
    const auto found = collector.days().find(day);
    if (found == collector.days().end()) {
        return {};
    }
    DayRankings ranked =
        rankDay(found->second, startList, raceRolesOf(plan, found->second, startList));
    std::vector<std::unique_ptr<Entrant>> copies;
    if (privateNames_) {
        shortenNames(ranked, copies);
    }
    return rankingsHtml(ranked, heading_);
}

namespace {

std::vector<FinisherRow> rowsOf(std::string_view log, RaceResultsReader reader) {
    std::vector<FinisherRow> rows;
    const auto collect = [&rows](const FinisherRow& row) { rows.push_back(row); };
    reader.feed(log, collect);
    reader.finish(collect);
    return rows;
}

}  // namespace

SnapshotMaker::Day SnapshotMaker::day(const TimerFacts& facts, bool withRankings) {
    const std::string log = facts.log.whole();
    const std::string today = isoDate(facts.localTime);
    const std::shared_ptr<const StartList> names = startList();
    const std::shared_ptr<const DayPlan> planned = plan();
    std::lock_guard<std::mutex> lock(archiveMutex_);
    if (archiveDay_ != today) {
        readArchive(today);
    }
    // The session's races, numbered on from the archive's.
    const std::vector<FinisherRow> logRows = rowsOf(log, archiveRead_);
    std::vector<const FinisherRow*> dayRows;
    for (const FinisherRow& row : archiveRows_) {
        dayRows.push_back(&row);
    }
    for (const FinisherRow& row : logRows) {
        if (dayOf(row) == today || dayOf(row).empty()) {
            dayRows.push_back(&row);
        }
    }
    Day made;
    if (withRankings) {
        made.rankingsHtml = rankingsSheet(*names, *planned, dayRows, today);
    }
    for (std::size_t i = 0; i < dayRows.size(); ++i) {
        const FinisherRow& row = *dayRows[i];
        if (i == 0 || !sameRace(*dayRows[i - 1], row)) {
            made.races.push_back(RaceNow{
                row.date, row.startTime, row.raceOfDay, {}, platform::utf8From1252(row.title)});
        }
        FinisherNow finisher;
        finisher.position = row.stop.number;
        finisher.time = secondsText(row.stop.hundredths);
        if (row.stop.gapHundredths) {
            finisher.gap = secondsText(*row.stop.gapHundredths);
        }
        finisher.name = shownName(*names, row.stop.note);
        made.races.back().finishers.push_back(std::move(finisher));
    }
    std::reverse(made.races.begin(), made.races.end());
    return made;
}

LiveSnapshot SnapshotMaker::current(const TimerFacts& facts) const {
    LiveSnapshot snapshot;
    snapshot.madeAt = facts.madeAt;
    snapshot.timeOfDay = static_cast<double>(facts.timeOfDay);
    long double elapsed = facts.timeOfDay - facts.state.raceStart;
    if (elapsed < -secondsPerDay / 2) {
        elapsed += secondsPerDay;
    }
    snapshot.elapsed = static_cast<double>(elapsed);
    snapshot.privateNames = privateNames_;
    snapshot.addresses = addresses_;

    // The stopped lanes of the race under way carry the names typed on their stop lines: the
    // log alone says which they are.
    const std::string log = facts.log.whole();
    const std::vector<FinisherRow> logRows = rowsOf(log, RaceResultsReader());
    std::vector<const FinisherRow*> current;
    for (std::size_t i = 0; i < logRows.size(); ++i) {
        if (i == 0 || !sameRace(logRows[i - 1], logRows[i])) {
            current.clear();
        }
        current.push_back(&logRows[i]);
    }
    const std::shared_ptr<const StartList> names = startList();
    for (int lane = 0; lane < laneCount; ++lane) {
        LaneNow& shown = snapshot.lanes[static_cast<std::size_t>(lane)];
        const std::string& text = facts.laneTexts[static_cast<std::size_t>(lane)];
        shown.running = facts.state.laneRunning[static_cast<std::size_t>(lane)] == 1;
        shown.time = platform::utf8From1252(text.empty() ? std::string(zeroLaneTime) : text);
        snapshot.anyRunning = snapshot.anyRunning || shown.running;
        if (shown.running || lane > facts.state.lastStopped) {
            continue;
        }
        for (const FinisherRow* row : current) {
            if (row->stop.number == lane + 1) {
                shown.name = shownName(*names, row->stop.note);
            }
        }
    }

    const PlannedNow* planned = facts.planned.get();
    if (planned != nullptr && !planned->started) {
        // Before its V: the race's runners by lane, nothing counting.
        for (int lane = 0; lane < laneCount; ++lane) {
            LaneNow& shown = snapshot.lanes[static_cast<std::size_t>(lane)];
            shown = LaneNow{};
            shown.empty = true;
            for (const PlannedNow::Runner& runner : planned->runners) {
                if (runner.lane == lane + 1) {
                    shown.name = shownName(*names, std::to_string(runner.bib));
                }
            }
        }
        snapshot.anyRunning = false;
    } else if (planned != nullptr && !planned->runners.empty() &&
               facts.state.lastStopped + 1 >= static_cast<int>(planned->runners.size())) {
        // Every runner of the race is in: the places left have no one to wait for.
        for (std::size_t lane = planned->runners.size(); lane < snapshot.lanes.size(); ++lane) {
            if (static_cast<int>(lane) > facts.state.lastStopped) {
                snapshot.lanes[lane] = LaneNow{};
                snapshot.lanes[lane].empty = true;
            }
        }
        snapshot.anyRunning = false;
    }

    const std::string_view startLine = lastStartLine(log);
    std::string title = planned != nullptr && !planned->started
                            ? planned->title
                            : titleAfterLastStart(log, startLine);
    if (!title.empty()) {
        snapshot.heading = platform::utf8From1252(platform::toUpper1252(title));
    } else if (const auto start = startLineIn(startLine)) {
        snapshot.heading = "PARTENZA ORE " + twoDigits(start->hour) + ':' +
                           twoDigits(start->minute) + ':' + twoDigits(start->second);
    } else {
        snapshot.heading = "CRONOMETRO ZANTO";
    }
    return snapshot;
}

}  // namespace zanto::web
