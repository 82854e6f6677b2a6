#include "plan/day_plan.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/windows1252.h"
#include "results/csv_records.h"
#include "results/start_list.h"
#include "results/text_file.h"

namespace zanto {

namespace {

enum class Column { race, round, title, category, lane, bib, count };

struct ColumnName {
    const char* name;
    Column column;
};
// Compared once small letters and accents are folded away.
constexpr ColumnName columnNames[] = {
    {"gara", Column::race},          {"race", Column::race},         {"turno", Column::round},
    {"round", Column::round},        {"titolo", Column::title},      {"title", Column::title},
    {"categoria", Column::category}, {"category", Column::category}, {"corsia", Column::lane},
    {"lane", Column::lane},          {"pettorale", Column::bib},     {"bib", Column::bib},
};

std::optional<Column> columnOf(std::string_view header) {
    const std::string name = foldedColumnName(header);
    for (const ColumnName& known : columnNames) {
        if (name == known.name) {
            return known.column;
        }
    }
    return std::nullopt;
}

struct RoundName {
    const char* name;
    Round round;
};
constexpr RoundName roundNames[] = {
    {"batteria", Round::heat},        {"batterie", Round::heat},       {"heat", Round::heat},
    {"semifinale", Round::semifinal}, {"semifinal", Round::semifinal}, {"semi", Round::semifinal},
    {"finale", Round::final},         {"final", Round::final},
};

std::optional<Round> roundOf(std::string_view text) {
    const std::string name = foldedColumnName(text);
    for (const RoundName& known : roundNames) {
        if (name == known.name) {
            return known.round;
        }
    }
    return std::nullopt;
}

// A whole number of digits only, from 1 to `most`; 0 when it is not one.
int numberOf(std::string_view text, int most) {
    if (text.empty() || text.size() > 6) {
        return 0;
    }
    int number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return 0;
        }
        number = number * 10 + (c - '0');
    }
    return number <= most ? number : 0;
}

void sortByLane(std::vector<PlannedRunner>& runners) {
    std::stable_sort(runners.begin(), runners.end(),
                     [](const PlannedRunner& a, const PlannedRunner& b) {
                         // Lane 0 (none given) last.
                         const int laneA = a.lane == 0 ? DayPlan::maxLanes + 1 : a.lane;
                         const int laneB = b.lane == 0 ? DayPlan::maxLanes + 1 : b.lane;
                         return laneA < laneB;
                     });
}

}  // namespace

const char* roundName(Round round) {
    switch (round) {
        case Round::semifinal:
            return "Semifinale";
        case Round::final:
            return "Finale";
        case Round::heat:
            break;
    }
    return "Batteria";
}

const PlannedRunner* PlannedRace::inLane(int lane) const {
    for (const PlannedRunner& runner : runners) {
        if (lane != 0 && runner.lane == lane) {
            return &runner;
        }
    }
    return nullptr;
}

const PlannedRunner* PlannedRace::withBib(int bib) const {
    for (const PlannedRunner& runner : runners) {
        if (runner.bib == bib) {
            return &runner;
        }
    }
    return nullptr;
}

const PlannedRace* DayPlan::race(int number) const {
    const auto found =
        std::lower_bound(races_.begin(), races_.end(), number,
                         [](const PlannedRace& race, int wanted) { return race.number < wanted; });
    return found != races_.end() && found->number == number ? &*found : nullptr;
}

const PlannedRace* DayPlan::next(int number) const {
    const auto found =
        std::upper_bound(races_.begin(), races_.end(), number,
                         [](int wanted, const PlannedRace& race) { return wanted < race.number; });
    return found == races_.end() ? nullptr : &*found;
}

std::vector<const PlannedRace*> DayPlan::racesOfBib(int bib) const {
    std::vector<const PlannedRace*> out;
    if (const auto found = racesOfBib_.find(bib); found != racesOfBib_.end()) {
        for (const std::size_t at : found->second) {
            out.push_back(&races_[at]);
        }
    }
    return out;
}

const PlannedRace* DayPlan::raceOfBib(int bib) const {
    const auto found = racesOfBib_.find(bib);
    return found == racesOfBib_.end() ? nullptr : &races_[found->second.back()];
}

std::vector<const PlannedRace*> DayPlan::racesOfCategory(std::string_view category) const {
    std::vector<const PlannedRace*> out;
    for (const PlannedRace& race : races_) {
        if (race.category == category) {
            out.push_back(&race);
        }
    }
    return out;
}

void DayPlan::add(PlannedRace race) {
    if (race.number <= 0) {
        race.number = nextNumber();
    }
    sortByLane(race.runners);
    const auto at = std::lower_bound(
        races_.begin(), races_.end(), race.number,
        [](const PlannedRace& planned, int wanted) { return planned.number < wanted; });
    if (at != races_.end() && at->number == race.number) {
        *at = std::move(race);
    } else {
        races_.insert(at, std::move(race));
    }
    index();
}

void DayPlan::index() {
    racesOfBib_.clear();
    for (std::size_t at = 0; at < races_.size(); ++at) {
        for (const PlannedRunner& runner : races_[at].runners) {
            racesOfBib_[runner.bib].push_back(at);
        }
    }
}

void DayPlan::problem(std::size_t line, std::string text) {
    ++problemCount_;
    if (problems_.size() < maxProblemsKept) {
        problems_.push_back({line, std::move(text)});
    }
}

DayPlan DayPlan::read(std::string_view bytes) {
    DayPlan plan;
    plan.found_ = true;
    plan.readRecords(text1252Of(bytes));
    plan.index();
    return plan;
}

void DayPlan::readRecords(std::string_view text) {
    const std::size_t headerAt = csvHeaderStart(text);
    if (headerAt == text.size()) {
        problem(0, "il file \xE8 vuoto: nessuna gara");
        return;
    }
    CsvRecordReader reader(text, csvSeparatorOf(text.substr(headerAt)));
    CsvRecord record;
    std::array<std::optional<std::size_t>, static_cast<std::size_t>(Column::count)> columns;
    std::size_t headerLine = 0;
    while (reader.next(record)) {
        if (isEmptyRecord(record)) {
            continue;
        }
        headerLine = record.line;
        for (std::size_t i = 0; i < record.fields.size(); ++i) {
            if (const auto column = columnOf(record.fields[i])) {
                auto& slot = columns[static_cast<std::size_t>(*column)];
                if (!slot) {
                    slot = i;
                }
            }
        }
        break;
    }
    if (!columns[static_cast<std::size_t>(Column::race)]) {
        problem(headerLine, "l'intestazione non ha la colonna Gara (o Race): nessuna gara letta");
        return;
    }
    const auto field = [&](const CsvRecord& row, Column column) -> std::string {
        const auto at = columns[static_cast<std::size_t>(column)];
        return at && *at < row.fields.size() ? row.fields[*at] : std::string();
    };
    // Rows of one race need not be together: a race is gathered from all of its rows.
    std::map<int, PlannedRace> byNumber;
    while (reader.next(record)) {
        if (isEmptyRecord(record)) {
            continue;
        }
        if (record.unclosedQuote) {
            problem(record.line, "virgolette aperte e mai chiuse: riga non letta");
            continue;
        }
        if (record.fieldTooLong) {
            problem(record.line, "un campo \xE8 troppo lungo: riga non letta");
            continue;
        }
        const std::string numberText = field(record, Column::race);
        const int number = numberOf(numberText, maxRaceNumber);
        if (number == 0) {
            problem(record.line, numberText.empty()
                                     ? std::string("manca il numero della gara: riga non letta")
                                     : "numero di gara non valido \xAB" + numberText +
                                           "\xBB (da 1 a 9999): riga non letta");
            continue;
        }
        const auto [at, added] = byNumber.try_emplace(number);
        PlannedRace& race = at->second;
        const std::string gara = "gara " + std::to_string(number);
        if (added) {
            race.number = number;
            const std::string roundText = field(record, Column::round);
            if (const auto round = roundOf(roundText)) {
                race.round = *round;
            } else if (!roundText.empty()) {
                problem(record.line, "turno sconosciuto \xAB" + roundText + "\xBB nella " + gara +
                                         " (Batteria, Semifinale o Finale): letta come batteria");
            }
            race.title = field(record, Column::title);
            race.category = field(record, Column::category);
        } else {
            // The race's own columns are given by its first row; a later row may leave them out.
            if (race.title.empty()) {
                race.title = field(record, Column::title);
            }
            const std::string category = field(record, Column::category);
            if (race.category.empty()) {
                race.category = category;
            } else if (!category.empty() && category != race.category) {
                problem(record.line, "la " + gara + " \xE8 gi\xE0 della categoria \xAB" +
                                         race.category + "\xBB: riga non letta");
                continue;
            }
        }
        const std::string bibText = field(record, Column::bib);
        const std::string laneText = field(record, Column::lane);
        if (bibText.empty()) {
            if (!laneText.empty()) {
                problem(record.line,
                        "manca il pettorale della corsia " + laneText + ": corsia libera");
            }
            continue;
        }
        const int bib = bibOf(bibText);
        if (bib == 0) {
            problem(record.line, "pettorale non valido \xAB" + bibText +
                                     "\xBB (da 1 a 6 cifre): riga non letta");
            continue;
        }
        if (race.withBib(bib)) {
            problem(record.line, "il pettorale " + std::to_string(bib) + " \xE8 gi\xE0 nella " +
                                     gara + ": riga non letta");
            continue;
        }
        PlannedRunner runner{0, bib};
        if (!laneText.empty()) {
            runner.lane = numberOf(laneText, maxLanes);
            if (runner.lane == 0) {
                problem(record.line, "corsia non valida \xAB" + laneText +
                                         "\xBB (da 1 a 10): pettorale " + std::to_string(bib) +
                                         " senza corsia");
            } else if (race.inLane(runner.lane)) {
                problem(record.line, "la corsia " + laneText + " della " + gara +
                                         " \xE8 gi\xE0 del pettorale " +
                                         std::to_string(race.inLane(runner.lane)->bib) +
                                         ": pettorale " + std::to_string(bib) + " senza corsia");
                runner.lane = 0;
            }
        }
        if (race.runners.size() >= static_cast<std::size_t>(maxLanes)) {
            problem(record.line, "la " + gara + " ha gi\xE0 10 corridori: pettorale " +
                                     std::to_string(bib) + " non letto");
            continue;
        }
        race.runners.push_back(runner);
    }
    for (auto& [number, race] : byNumber) {
        sortByLane(race.runners);
        races_.push_back(std::move(race));
    }
}

DayPlan DayPlan::load(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / fileName;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return {};
    }
    std::string bytes;
    const FileResult opened = readFirstBytes(path, maxBytes, bytes);
    if (!opened.ok) {
        DayPlan plan;
        plan.found_ = true;
        plan.problem(0, std::string("il file non si legge (") + platform::describe(opened.error) +
                            "): nessuna gara");
        return plan;
    }
    const bool cut = bytes.size() == maxBytes;
    if (cut) {
        // The last line may be cut in the middle: only whole lines are read.
        const auto lastEnd = bytes.find_last_of("\r\n");
        bytes.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
    }
    DayPlan plan = read(bytes);
    if (cut) {
        plan.problems_.insert(plan.problems_.begin(),
                              {0, "il file \xE8 pi\xF9 grande di 4 MB: letti solo i primi 4 MB"});
        ++plan.problemCount_;
    }
    return plan;
}

}  // namespace zanto
