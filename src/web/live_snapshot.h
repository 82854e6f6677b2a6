#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "log/race_results.h"
#include "platform/native/clock.h"
#include "race/race_state.h"
#include "results/live_races.h"
#include "results/name_style.h"
#include "results/start_list.h"

namespace zanto::web {

// What the pages and the data may show, fixed at one moment: texts in UTF-8, every text from
// outside (names, notes) already as the name style lets it be shown. The server only ever reads one
// of these; the timer makes a new one when something changes.
struct LaneNow {
    bool running = false;
    std::string time;  // as the lane's panel shows it when stopped, «   12.34»
    ShownText name;    // the runner stopped on this lane, named by the note after the stop line
};

using zanto::FinisherNow;
using zanto::RaceNow;

struct LiveSnapshot {
    std::uint64_t version = 0;
    // The scoreboard's title panel, plain ASCII: «PARTENZA ORE 10:25:07», the start of the
    // log's last race; «CRONOMETRO ZANTO» before any. Through the name style like every text
    // shown, so that a race's title put there carries no surname.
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

// What the timer holds at the moment a snapshot is made.
struct TimerNow {
    const RaceState& state;
    // The texts the lane panels show, in Windows-1252 (empty for one never drawn).
    const std::array<std::string, laneCount>& laneTexts;
    // The log box's text, Windows-1252, CR LF line ends.
    std::string_view logText;
    long double timeOfDay = 0;  // the race clock's reading now
    platform::LocalTime localTime;
};

// Makes the snapshots: the archive's races of the day are read once, the log's at each call;
// runners are named from the start list beside the archive, as the results sheet names them.
class SnapshotMaker {
  public:
    // The archive, the start list and the sheet's heading are read here (a missing file has
    // nothing); `privateNames` picks the reserved name style for everything shown.
    SnapshotMaker(const std::filesystem::path& archive, bool privateNames);

    // Each snapshot has the next version.
    LiveSnapshot make(const TimerNow& now);

    void setAddresses(std::vector<std::string> addresses) { addresses_ = std::move(addresses); }
    bool privateNames() const { return privateNames_; }
    // Reads the start list again when its file has changed since; true when it has.
    bool refreshStartList();

  private:
    // The day's rankings sheet from its finishers, in the pages' name style.
    std::string rankingsSheet(const std::vector<const FinisherRow*>& dayRows,
                              const std::string& day) const;

    std::filesystem::path folder_;
    StartList startList_;
    std::filesystem::file_time_type startListTime_{};
    NameStyle names_;
    std::string heading_;
    bool privateNames_;
    // Has read the archive, so that the log's races are numbered on from its own.
    RaceResultsReader archiveRead_;
    std::vector<FinisherRow> archiveRows_;
    std::vector<std::string> addresses_;
    std::uint64_t version_ = 0;
};

}  // namespace zanto::web
