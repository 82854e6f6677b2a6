#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native/clock.h"
#include "race/race_state.h"

namespace zanto::web {

// The log box's text as the timer hands it over: the box as last read whole (up to where a
// change near the end cut it) and the pieces that follow it since, both shared and never
// changed, so that handing it over copies two pointers whatever the log's length.
// Windows-1252, CR LF line ends.
struct LogText {
    std::shared_ptr<const std::string> read;
    std::shared_ptr<const std::vector<std::string>> added;
    // Grows whenever the text does not stay the same.
    std::uint64_t version = 0;
    // How much of `read` the text begins with; npos: all of it.
    std::size_t readKept = std::string::npos;

    std::string_view readPart() const;

    std::string whole() const;
};

// The race of the day's plan that the race-day window shows, as the timer hands it over: made
// again only when that race or its start changes, shared and never changed after.
struct PlannedNow {
    int number = 0;
    std::string title;  // Windows-1252, as the log would have it; may be empty
    // Its V has been given: the lanes are finishing places from then on.
    bool started = false;
    struct Runner {
        int lane = 0;  // 0 when the plan gives none
        int bib = 0;
    };
    std::vector<Runner> runners;
};

// What the timer knows at one moment, raw: the server makes every race, ranking and page from
// it on its own threads. Made in constant time on the timer's thread.
struct TimerFacts {
    RaceState state;
    // The texts the lane panels show (empty for one never drawn or running).
    std::array<std::string, laneCount> laneTexts;
    LogText log;
    // Null without a plan.
    std::shared_ptr<const PlannedNow> planned;
    long double timeOfDay = 0;  // the race clock's reading when made
    platform::LocalTime localTime;
    std::chrono::steady_clock::time_point madeAt;
};

// The timer's copy of the log box for the server: told of each line the program adds and of
// each change the program makes near the end, and given the whole text when the timer reads the
// box anyway (its once-a-second look at the operator's typing).
class LogFeed {
  public:
    void lineAdded(std::string_view line);
    // The `removed` characters that began `fromEnd` characters before the end became `inserted`
    // (see RaceLog::afterEachReplace). Costs what follows the change's start, not the log.
    void replaced(std::size_t fromEnd, std::size_t removed, std::string_view inserted);
    // The box as read now; true when it differs from what the feed held.
    bool reread(std::string text);
    const LogText& text() const { return text_; }

  private:
    LogText text_{std::make_shared<const std::string>(),
                  std::make_shared<const std::vector<std::string>>(), 0};
};

}  // namespace zanto::web
