#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "results/row_problems.h"

namespace zanto {

// A race's place in its category's rounds.
enum class Round { heat, semifinal, final };

// "Batteria", "Semifinale", "Finale": the words of programma.csv's Turno column.
const char* roundName(Round round);

struct PlannedRunner {
    int lane = 0;  // 1 to maxLanes; 0 when the plan gives none
    int bib = 0;

    bool operator==(const PlannedRunner&) const = default;
};

// One race of the day's plan. Texts are UTF-8, as the start list's; a title is written into the
// log (Windows-1252) by whoever writes it there.
struct PlannedRace {
    int number = 0;  // Gara: the race's place in the day's order, from 1
    Round round = Round::heat;
    std::string title;     // «60 M CADETTI BATT. 2»; may be empty
    std::string category;  // empty for a race open to everyone
    // By lane; runners without a lane after them, in the file's order.
    std::vector<PlannedRunner> runners;

    const PlannedRunner* inLane(int lane) const;
    const PlannedRunner* withBib(int bib) const;
    bool operator==(const PlannedRace&) const = default;
};

using PlanProblem = RowProblem;

// The day's plan, programma.csv: which race comes when and who runs in it, in which lane.
class DayPlan {
  public:
    static constexpr const char* fileName = "programma.csv";
    // More than any school's day; a larger file is read only this far.
    static constexpr std::size_t maxBytes = std::size_t{4} << 20;
    static constexpr std::size_t maxProblemsKept = RowProblems::maxKept;
    static constexpr int maxLanes = 10;  // the timer stops ten finishers
    static constexpr int maxRaceNumber = 9999;

    // Reads the bytes of a plan as StartList reads iscritti.csv (separators, quotes, encodings,
    // a header naming the columns in any order, Italian or English): one row per runner per race,
    // Gara (required), Turno, Titolo, Categoria, Corsia, Pettorale; other columns are ignored.
    static DayPlan read(std::string_view bytes);
    // The file of `folder`; a missing file is an empty plan and no problem.
    static DayPlan load(const std::filesystem::path& folder);

    // Races in the day's order, by number.
    const std::vector<PlannedRace>& races() const { return races_; }
    bool empty() const { return races_.empty(); }
    const PlannedRace* race(int number) const;
    const PlannedRace* first() const { return races_.empty() ? nullptr : &races_.front(); }
    // The race after race `number` in the day's order (also when `number` is not in the plan);
    // null after the last.
    const PlannedRace* next(int number) const;
    // Every race that bib runs in, in the day's order (a heat, then the final it reached).
    std::vector<const PlannedRace*> racesOfBib(int bib) const;
    // The latest race of the day that bib runs in; null when it runs in none.
    const PlannedRace* raceOfBib(int bib) const;
    // The races of a category (as the start list writes it), in the day's order.
    std::vector<const PlannedRace*> racesOfCategory(std::string_view category) const;
    // The number a race added now would take.
    int nextNumber() const { return races_.empty() ? 1 : races_.back().number + 1; }

    // Adds a race (its number taken from nextNumber() when it has none; a race of that number
    // already planned is replaced). Runners are put in lane order.
    void add(PlannedRace race);

    const std::vector<PlanProblem>& problems() const { return problems_.kept(); }
    // Problems found, including those beyond the ones kept.
    std::size_t problemCount() const { return problems_.count(); }
    bool found() const { return found_; }  // there was a file

  private:
    void problem(std::size_t line, std::string text);
    void readRecords(std::string_view utf8);
    void index();

    std::vector<PlannedRace> races_;
    std::map<int, std::vector<std::size_t>> racesOfBib_;
    RowProblems problems_;
    bool found_ = false;
};

}  // namespace zanto
