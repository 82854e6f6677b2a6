#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "log/log_lines.h"
#include "log/race_log.h"
#include "plan/day_plan.h"
#include "results/start_list.h"

namespace zanto {

// How the finish order is typed: bibs, or the lanes of the race's plan. Never guessed.
enum class OrderBy { bib, lane };

// The words of an order as typed, separated by blanks, tabs or line ends. The last word counts
// only once a separator follows it: it may still be being typed.
std::vector<std::string> finishedWords(std::string_view typed);

// One stop line of a race as the log shows it now.
struct RaceStop {
    int number = 0;        // «STOP  3]» is 3
    std::size_t line = 0;  // index among the log's lines
    std::string note;      // what follows the times, without the blanks around it
};

// The stop lines of the race whose start line is `startLine` (the last line of the log with
// that text), up to the next start line. Empty when the log no longer has that start line.
std::vector<RaceStop> stopsOfRace(const std::vector<std::string>& lines,
                                  std::string_view startLine);

// Whether a line of the log is the start line `startLine` (blanks around it aside).
bool isLineOf(std::string_view line, std::string_view startLine);
// The log's lines from the race's start line to its end, read from the end
// (RaceLog::linesFromLast): what the finish order of the race needs, at a cost that does not grow
// with the log. Empty before the start; the whole log when the start line is no longer in it.
std::vector<std::string> raceLines(const RaceLog& log, std::string_view startLine);

// What the entry wrote on one stop line: the line before and after.
struct WrittenStop {
    std::string before;
    std::string after;
    int bib = 0;
};

// The finish order of one race applied to its stop lines, as the operator would type each bib
// at the end of a stop line by hand. The entry owns the lines it wrote while they read as it
// wrote them; a stop line the operator typed a runner on is theirs and is never touched.
struct OrderOutcome {
    std::vector<std::string> lines;      // the lines given, after the order
    bool changed = false;                // some line differs from the log given
    std::map<int, WrittenStop> written;  // by stop number: what the entry's lines hold now
    std::vector<std::string> problems;   // Italian, Windows-1252, in the order typed
    // Bibs of the order that have a stop, in the order of arrival.
    std::vector<int> placed;
    // Bibs checked and still waiting for a stop of their own.
    std::vector<int> waiting;
};

struct OrderRace {
    const PlannedRace* race = nullptr;  // null: no plan for this race (any bib of the list)
    std::string startLine;              // the race's start line in the log; empty before V
};

// `lines`: the log's lines, or its last lines from the race's start line on (raceLines); the
// stops' line numbers count in them.
OrderOutcome applyFinishOrder(std::vector<std::string> lines, const OrderRace& target,
                              const std::map<int, WrittenStop>& written, std::string_view typed,
                              OrderBy by, const DayPlan& plan, const StartList& list);
// The same on the log's whole text.
OrderOutcome applyFinishOrder(std::string_view logText, const OrderRace& target,
                              const std::map<int, WrittenStop>& written, std::string_view typed,
                              OrderBy by, const DayPlan& plan, const StartList& list);

// The stops of a race that still have no runner, as the operator is told when the next race
// starts; empty when every stop has one.
std::string stopsWithoutRunnerText(const std::vector<RaceStop>& stops, std::string_view title);

}  // namespace zanto
