#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "log/archive_file.h"
#include "log/race_results.h"

namespace zanto {

// One race as the archive holds it: its finishers in order.
struct ArchivedRace {
    int number = 0;         // within its day; 0 for a race without a start line
    std::string startTime;  // "10:25:07"; empty likewise
    std::string title;      // 1252
    std::vector<StopLine> stops;
};

// Every race of one day, whichever session saved it, in the archive's order.
struct RaceDay {
    std::string date;  // "2003-03-14"
    std::vector<ArchivedRace> races;
};

// The day a finisher belongs to: its race's date, or for a race without a start line the date of
// the dated race before it in the same saved block. Empty when there is none.
const std::string& dayOf(const FinisherRow& row);

// Gathers the finishers of the days asked for; only those are kept.
class RaceDayCollector {
  public:
    explicit RaceDayCollector(std::set<std::string> days) : wanted_(std::move(days)) {}
    void add(const FinisherRow& row);
    std::map<std::string, RaceDay>& days() { return days_; }

  private:
    std::set<std::string> wanted_;
    std::map<std::string, RaceDay> days_;
    std::size_t lastRace_ = 0;
};

// The days that a block of log text gives finishers to.
std::set<std::string> daysOfBlock(std::string_view block);
// How many races with finishers a block of log text gives each of those days. Once the block is
// appended to the archive they are the last races of their days.
std::map<std::string, std::size_t> racesOfBlock(std::string_view block);

// Reads the archive piece by piece for the days asked for (memory grows with those days' races
// only). A day without finishers is not in the answer. `unsaved`, the log of a session under
// way, is read after the archive as its end will append it (the session's races follow the
// saved ones, numbered on): it is in the archive only once saved, so nothing is read twice.
// With a log, a missing archive is one with nothing saved yet.
FileResult readRaceDays(const std::filesystem::path& archive, const std::set<std::string>& days,
                        std::map<std::string, RaceDay>& out, std::string_view unsaved = {});
// The latest day with finishers in the archive; empty when there is none.
FileResult latestRaceDay(const std::filesystem::path& archive, std::string& day);

}  // namespace zanto
