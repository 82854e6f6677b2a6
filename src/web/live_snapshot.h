#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "log/race_results.h"
#include "plan/day_plan.h"
#include "platform/native/clock.h"
#include "race/race_state.h"
#include "results/live_races.h"
#include "results/name_style.h"
#include "results/start_list.h"
#include "web/live_facts.h"

namespace zanto::web {

// What the pages and the data may show, fixed at one moment: texts in UTF-8, every text from
// outside (names, notes) already as the name style lets it be shown. The server makes these
// from the timer's facts and only reads them.
struct LaneNow {
    bool running = false;
    std::string time;  // as the lane's panel shows it when stopped, «   12.34»
    ShownText name;    // the runner stopped on this lane, named by the note after the stop line
    // Nothing to count or show on the panel: a lane of the plan before its race's V (its
    // runner in `name`), or a place no runner of the race will take.
    bool empty = false;
};

using zanto::FinisherNow;
using zanto::RaceNow;

struct LiveSnapshot {
    // Grows with every change of what the scoreboard shows.
    std::uint64_t version = 0;
    // The scoreboard's title panel: the race's title («60 M CADETTI BATT. 2», from the plan
    // before its V, else the title line after the start line), or «PARTENZA ORE 10:25:07», the
    // start of the log's last race; «CRONOMETRO ZANTO» before any. Through the name style like
    // every text shown, so that a title carries no surname.
    ShownText heading;
    std::array<LaneNow, laneCount> lanes;
    bool anyRunning = false;
    // The race time and the time of day when it was made, and when that was on the server's
    // own clock, so that an answer given later counts on from there.
    double elapsed = 0;
    double timeOfDay = 0;
    std::chrono::steady_clock::time_point madeAt;
    // The day's races, newest first.
    std::vector<RaceNow> races;
    // The day's rankings as a sheet (HTML of the results); empty while there is none.
    std::string rankingsHtml;
    // Where phones reach the pages, «http://192.168.1.20:8765/».
    std::vector<std::string> addresses;
    bool privateNames = false;
};

// Makes what the pages show from the timer's facts, on the server's threads: the lanes, the
// title and the clock at each change (cheap: the log alone), the day's races and rankings only
// when a page asks for them (the archive's races of the day are read once, on first need, and
// again only when the day changes; nothing else of the archive is kept). Runners are named
// from the start list beside the archive in the pages' name style. Safe to call from several
// threads at once.
class SnapshotMaker {
  public:
    // Reads nothing yet; `privateNames` picks the reserved name style for everything shown.
    SnapshotMaker(const std::filesystem::path& archive, bool privateNames);

    // The race under way: lanes, title and clock, without the day's races.
    LiveSnapshot current(const TimerFacts& facts) const;
    // The day's races, newest first, and, when asked for, its rankings sheet.
    struct Day {
        std::vector<RaceNow> races;
        std::string rankingsHtml;
    };
    Day day(const TimerFacts& facts, bool withRankings);
    // The archive's races of the facts' day are read when they are not yet (a start-up's
    // first look, made before any page asks).
    void readArchiveFor(const TimerFacts& facts);

    void setAddresses(std::vector<std::string> addresses);
    bool privateNames() const { return privateNames_; }
    // Reads the start list (and the day's plan, which ranks a category by its final) again when
    // its file has changed since; true when one has.
    bool refreshStartList();

  private:
    // The start list and the pages' name style made from it, swapped together when the file
    // changes: the style points into its list.
    struct Runners {
        Runners(StartList read, bool reserved);
        Runners(const Runners&) = delete;
        Runners& operator=(const Runners&) = delete;
        StartList list;
        NameStyle names;
    };
    std::shared_ptr<const Runners> runners() const;
    std::shared_ptr<const DayPlan> plan() const;
    // The day's rankings sheet from its finishers, in the pages' name style.
    std::string rankingsSheet(const Runners& runners, const DayPlan& plan,
                              const std::vector<const FinisherRow*>& dayRows,
                              const std::string& day) const;
    // With archiveMutex_ held.
    void readArchive(const std::string& day);

    std::filesystem::path archive_;
    std::filesystem::path folder_;
    mutable std::mutex startListMutex_;
    std::shared_ptr<const Runners> runners_;
    std::filesystem::file_time_type startListTime_{};
    std::shared_ptr<const DayPlan> plan_;
    std::filesystem::file_time_type planTime_{};
    std::string heading_;
    bool privateNames_;
    std::mutex archiveMutex_;
    // The day whose races were read, «2003-03-14»; empty before the first read.
    std::string archiveDay_;
    // Has read the archive, so that the log's races are numbered on from its own.
    RaceResultsReader archiveRead_;
    std::vector<FinisherRow> archiveRows_;  // of archiveDay_ only
    std::vector<std::string> addresses_;
};

}  // namespace zanto::web
