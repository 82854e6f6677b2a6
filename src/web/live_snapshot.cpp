/*
 * Turns the timer's facts into what the web pages show. current() builds lanes, clock and heading
 * from the facts and the session log alone, so it never waits for an archive read. day() joins the
 * log's finishers to the rows kept from the archive and makes races and, on request, a rankings
 * sheet. archiveMutex_ guards those rows and the reader that numbered them. The start list and the
 * plan are replaced whole under startListMutex_, so a thread goes on with the ones it took while
 * refreshStartList() swaps in others.
 */
#include "web/live_snapshot.h"

#include <algorithm>
#include <fstream>

#include "plan/plan_results.h"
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
// Eight characters, the width to which the page script pads times under a minute, so the digits
// land in the same cells of the panel.
constexpr const char* zeroLaneTime = "    0.00";

bool sameRace(const FinisherRow& a, const FinisherRow& b) {
    return a.race == b.race;
}

// A file that can't be looked up yields file_time_type::min() instead of an exception: two looks
// at a missing file compare equal, and its appearing or vanishing counts as a change.
std::filesystem::file_time_type modified(const std::filesystem::path& file) {
    std::error_code ignored;
    return std::filesystem::last_write_time(file, ignored);
}

// Walks the log backwards, with end just past the current line's text. When the log ends in a
// newline, the first pass sees an empty line and moves on. The view returned points into log,
// which titleAfterLastStart() relies on.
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
    // Valid only because startLine is a view into log. The offset lands on the start line's own
    // line ending, so the first pass below reads an empty line and skips it.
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
        // The first line with text decides: a stop line or another start line there means that the
        // race has no title.
        return fault == StopLineFault::NotStop && !startLineIn(line) ? std::string(line)
                                                                     : std::string();
    }
    return {};
}

}  // namespace

// Members initialise in the order the class declares them: folder_ must precede everything loaded
// from it, and runners_ takes the parameter because privateNames_ is not set yet.
SnapshotMaker::SnapshotMaker(const std::filesystem::path& archive, bool privateNames)
    : archive_(archive),
      folder_(archive.parent_path()),
      runners_(std::make_shared<const Runners>(StartList::load(folder_), privateNames)),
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
        // A short last read puts the stream in a failed state, yet gcount() still tells how much
        // arrived: 600 KiB come as 256, 256 and 88, and the loop ends after feeding the 88.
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

// The style is built from the member list, since read has been moved from by then; list must stay
// declared before names.
SnapshotMaker::Runners::Runners(StartList read, bool reserved)
    : list(std::move(read)), names(reserved ? NameStyle::reserved(list) : NameStyle::full()) {}

// The caller's copy of the pointer keeps its list and style alive even if refreshStartList() swaps
// in new ones meanwhile.
std::shared_ptr<const SnapshotMaker::Runners> SnapshotMaker::runners() const {
    std::lock_guard<std::mutex> lock(startListMutex_);
    return runners_;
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
        // Recorded before the load, so that another caller doesn't load the same change again. The
        // load itself runs without the lock, and pages use the old list until the swap.
        startListTime_ = time;
    }
    auto read = std::make_shared<const Runners>(StartList::load(folder_), privateNames_);
    std::lock_guard<std::mutex> lock(startListMutex_);
    runners_ = std::move(read);
    return true;
}

std::string SnapshotMaker::rankingsSheet(const Runners& runners, const DayPlan& plan,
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
    return rankingsHtml(
        rankDay(found->second, runners.list, raceRolesOf(plan, found->second, runners.list)),
        heading_, runners.names);
}

namespace {

// The reader comes by value: day() passes archiveRead_, whose copy goes on from the archive's
// numbering while the member stays as it was, so each call numbers the log from the same point.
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
    const std::shared_ptr<const Runners> runners = this->runners();
    const std::shared_ptr<const DayPlan> planned = plan();
    // Held to the end, because dayRows points into archiveRows_, which readArchive() clears.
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
        // Session rows without a date count as today's, while archive rows were kept only on an
        // exact match. After midnight, rows dated the day before drop out.
        if (dayOf(row) == today || dayOf(row).empty()) {
            dayRows.push_back(&row);
        }
    }
    Day made;
    if (withRankings) {
        made.rankingsHtml = rankingsSheet(*runners, *planned, dayRows, today);
    }
    made.races = racesNow(dayRows, runners->list, runners->names);
    return made;
}

LiveSnapshot SnapshotMaker::current(const TimerFacts& facts) const {
    LiveSnapshot snapshot;
    snapshot.madeAt = facts.madeAt;
    snapshot.timeOfDay = static_cast<double>(facts.timeOfDay);
    long double elapsed = facts.timeOfDay - facts.state.raceStart;
    // A race that crosses midnight gives a large negative: started at 86390 and read at 5, it is
    // -86385, made 15 here. A small negative difference is left as it is.
    if (elapsed < -secondsPerDay / 2) {
        elapsed += secondsPerDay;
    }
    snapshot.elapsed = static_cast<double>(elapsed);
    snapshot.privateNames = privateNames_;
    snapshot.addresses = addresses_;

    // The stopped lanes of the race under way carry the names typed on their stop lines: the
    // log alone says which they are.
    const std::string log = facts.log.whole();
    // A fresh reader will do, as race numbers are only compared with one another here, and
    // archiveMutex_ is not needed.
    const std::vector<FinisherRow> logRows = rowsOf(log, RaceResultsReader());
    std::vector<const FinisherRow*> current;
    for (std::size_t i = 0; i < logRows.size(); ++i) {
        // Starting over at each change of race leaves only the last race's rows after the loop.
        if (i == 0 || !sameRace(logRows[i - 1], logRows[i])) {
            current.clear();
        }
        current.push_back(&logRows[i]);
    }
    const std::shared_ptr<const Runners> runners = this->runners();
    for (int lane = 0; lane < laneCount; ++lane) {
        LaneNow& shown = snapshot.lanes[static_cast<std::size_t>(lane)];
        const std::string& text = facts.laneTexts[static_cast<std::size_t>(lane)];
        shown.running = facts.state.laneRunning[static_cast<std::size_t>(lane)] == 1;
        shown.time = platform::utf8From1252(text.empty() ? std::string(zeroLaneTime) : text);
        snapshot.anyRunning = snapshot.anyRunning || shown.running;
        // Lanes past the last stop get no name, so rows left from the race before can't lend them
        // one.
        if (shown.running || lane > facts.state.lastStopped) {
            continue;
        }
        for (const FinisherRow* row : current) {
            // Stop numbers count from 1, lanes from 0. With no break, a later row of the same
            // number wins.
            if (row->stop.number == lane + 1) {
                shown.name = shownRunner(row->stop.note, runners->list, runners->names);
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
                    shown.name =
                        shownRunner(std::to_string(runner.bib), runners->list, runners->names);
                }
            }
        }
        snapshot.anyRunning = false;
    } else if (planned != nullptr && !planned->runners.empty() &&
               facts.state.lastStopped + 1 >= static_cast<int>(planned->runners.size())) {
        // Every runner of the race is in: the places left have no one to wait for.
        for (std::size_t lane = planned->runners.size(); lane < snapshot.lanes.size(); ++lane) {
            // lastStopped counts from 0: with 6 planned runners this branch is reached at 5, and
            // lanes 6 and up are emptied. After a seventh stop it is 6, and this test keeps that
            // lane's time on show.
            if (static_cast<int>(lane) > facts.state.lastStopped) {
                snapshot.lanes[lane] = LaneNow{};
                snapshot.lanes[lane].empty = true;
            }
        }
        snapshot.anyRunning = false;
    }

    const std::string_view startLine = lastStartLine(log);
    // Until the planned race starts, the log's last start line belongs to an earlier race, so the
    // title comes from the plan.
    std::string title = planned != nullptr && !planned->started
                            ? planned->title
                            : titleAfterLastStart(log, startLine);
    if (!title.empty()) {
        snapshot.heading = runners->names.text(platform::toUpper1252(title));
    } else if (const auto start = startLineIn(startLine)) {
        snapshot.heading = runners->names.text(
            "PARTENZA ORE " + clockText(start->hour, start->minute, start->second));
    } else {
        snapshot.heading = runners->names.text("CRONOMETRO ZANTO");
    }
    return snapshot;
}

}  // namespace zanto::web
