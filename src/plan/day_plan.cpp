/*
 * Turns the text of a day's plan into races sorted by number and answers lookups by number, bib,
 * lane and category. load() fetches the file and read() decodes it; readRecords() gathers rows by
 * race, chooseRaceColumns() settles titles and rounds once the rows are in, and the races go into
 * races_ in number order. Number lookups are binary searches that need this order, and racesOfBib_
 * holds positions in races_, so moving races calls for index() again. A bad row or field is told
 * through problem() and reading goes on. Pointers handed out lead into races_ and must not be kept
 * across add().
 */
#include "plan/day_plan.h"

#include <algorithm>
#include <array>
#include <optional>

#include "log/race_results.h"
#include "platform/windows1252.h"
#include "results/csv_records.h"
#include "results/name_text.h"
#include "results/start_list.h"
#include "results/text_file.h"

namespace zanto {

namespace {

// The values serve as indexes into the header's columns; count stays last, since readCsvHeader is
// given it as the number of columns to look for.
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

// The column a header names, by its place in Column.
std::optional<std::size_t> columnOf(std::string_view header) {
    // Headers arrive as UTF-8, while the folding is done on Windows-1252 text, so the conversion
    // comes first.
    const std::string name = foldedColumnName(platform::text1252FromUtf8(header));
    for (const ColumnName& known : columnNames) {
        if (name == known.name) {
            return static_cast<std::size_t>(known.column);
        }
    }
    return std::nullopt;
}

struct RoundName {
    const char* name;
    Round round;
};
// The names must stand here as folding leaves them, or the comparison in roundOf never matches.
constexpr RoundName roundNames[] = {
    {"batteria", Round::heat},        {"batterie", Round::heat},       {"heat", Round::heat},
    {"semifinale", Round::semifinal}, {"semifinal", Round::semifinal}, {"semi", Round::semifinal},
    {"finale", Round::final},         {"final", Round::final},
};

// An empty text and an unknown word both give nullopt; readRecords looks at the text itself to
// tell only the unknown word as a problem.
std::optional<Round> roundOf(std::string_view text) {
    const std::string name = foldedColumnName(platform::text1252FromUtf8(text));
    for (const RoundName& known : roundNames) {
        if (name == known.name) {
            return known.round;
        }
    }
    return std::nullopt;
}

// The sort is stable, so runners who share a sort key, such as those without a lane, keep the
// order they came in. With maxLanes 10, lane 0 counts as 11: lanes 0, 4, 2 come out as 2, 4, 0.
void sortByLane(std::vector<PlannedRunner>& runners) {
    std::stable_sort(runners.begin(), runners.end(),
                     [](const PlannedRunner& a, const PlannedRunner& b) {
                         // Lane 0 (none given) last.
                         const int laneA = a.lane == 0 ? DayPlan::maxLanes + 1 : a.lane;
                         const int laneB = b.lane == 0 ? DayPlan::maxLanes + 1 : b.lane;
                         return laneA < laneB;
                     });
}

// The race's own columns as each of its rows gives them, in the file's order.
struct RaceColumns {
    struct Row {
        std::string title;
        std::optional<Round> round;
        int count = 1;  // rows one after another that give the same
    };
    std::vector<Row> rows;

    // Only neighbouring rows are merged: titles A, A, B, A with one round make three entries with
    // counts 2, 1, 1. The order is kept because the first title matters, and the counts because
    // rounds are voted by rows.
    void add(std::string title, std::optional<Round> round) {
        if (!rows.empty() && rows.back().title == title && rows.back().round == round) {
            ++rows.back().count;
        } else {
            rows.push_back({std::move(title), round});
        }
    }
};

// A race's title and round from its rows. A runner moved to another heat in a spreadsheet most
// often keeps the title and round of the race it came from, and its row may now come first:
// a title that is another race's is passed over when the race's rows give another, then the
// first row's holds (so a title mended on the first row alone is taken). The round is the one
// most of the rows with that title give.
void chooseRaceColumns(std::map<int, PlannedRace>& races,
                       const std::map<int, RaceColumns>& columnsOf) {
    // Each race's first non-empty title, and for each such title the number of races that begin
    // with it. Both must be complete before any title is judged, since a title may belong to a
    // race that comes later.
    std::map<int, std::string> firstTitles;
    std::map<std::string, int> racesOfFirstTitle;
    for (const auto& [number, columns] : columnsOf) {
        for (const RaceColumns::Row& row : columns.rows) {
            if (!row.title.empty()) {
                firstTitles[number] = row.title;
                ++racesOfFirstTitle[row.title];
                break;
            }
        }
    }
    const auto anotherRaceHas = [&](int number, const std::string& title) {
        const auto found = racesOfFirstTitle.find(title);
        if (found == racesOfFirstTitle.end()) {
            return false;
        }
        const auto own = firstTitles.find(number);
        // The race's own claim is taken off: a title that begins two races gives 2 > 1 for either
        // of them, so another has it; one that begins this race alone gives 1 > 1, so none does.
        return found->second > (own != firstTitles.end() && own->second == title ? 1 : 0);
    };
    for (auto& [number, race] : races) {
        // at() finds an entry for every race: a race's first row meets an empty category, so it
        // cannot be refused for its category before its columns are made.
        const RaceColumns& columns = columnsOf.at(number);
        std::string title;
        for (const RaceColumns::Row& row : columns.rows) {
            if (!row.title.empty() && row.title != title &&
                (title.empty() ||
                 (anotherRaceHas(number, title) && !anotherRaceHas(number, row.title)))) {
                // Race 1 begins with A; race 2 has a row with A moved in first, then rows with B.
                // For race 2, A is also another race's and B begins none, so B replaces A. Were B
                // another race's first title too, A would stay.
                title = row.title;
            }
        }
        race.title = title;
        // Votes by round, first from the rows of the race's title (or of none), then from all.
        for (const bool anyTitle : {false, true}) {
            // One counter for each value of Round, indexed by the value itself; a new round needs
            // a larger array and a place in the loop below.
            std::array<int, 3> votes{};
            std::optional<Round> first;
            for (const RaceColumns::Row& row : columns.rows) {
                if (row.round && (anyTitle || row.title.empty() || row.title == title)) {
                    votes[static_cast<std::size_t>(*row.round)] += row.count;
                    // The earliest round given, kept to settle ties.
                    first = first ? first : row.round;
                }
            }
            if (first) {
                // Starting from the first round given and asking for strictly more votes leaves a
                // tie with the earlier row: Finale twice, then Batteria twice, stays Finale.
                race.round = *first;
                for (const Round round : {Round::heat, Round::semifinal, Round::final}) {
                    if (votes[static_cast<std::size_t>(round)] >
                        votes[static_cast<std::size_t>(race.round)]) {
                        race.round = round;
                    }
                }
                // The second pass, over all rows, is reached only when the first found no round.
                // When neither finds one, the race keeps its default, a heat.
                break;
            }
        }
    }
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

// Lane 0 means no lane, so asking for it gives null even when runners without a lane are present.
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

// lower_bound stops at the first number not below the wanted one, so a gap in the numbering gives
// a later race; the equality test turns that into null.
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

// Positions are stored in ascending order, which makes the result follow the day's order.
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
    // back() is sound because a bib gets its entry only together with a first position; no empty
    // list is stored.
    return found == racesOfBib_.end() ? nullptr : &races_[found->second.back()];
}

// The comparison is exact, letter case included; an empty category gives the races open to
// everyone.
std::vector<const PlannedRace*> DayPlan::racesOfCategory(std::string_view category) const {
    std::vector<const PlannedRace*> out;
    for (const PlannedRace& race : races_) {
        if (race.category == category) {
            out.push_back(&race);
        }
    }
    return out;
}

// The number must be settled before the search below, which uses it to find the race's place. A
// race with a number already planned replaces the old one whole, runners included.
void DayPlan::add(PlannedRace race) {
    if (race.number <= 0) {
        race.number = nextNumber();
    }
    sortByLane(race.runners);
    const auto at = std::lower_bound(
        races_.begin(), races_.end(), race.number,
        [](const PlannedRace& planned, int wanted) { return planned.number < wanted; });
    if (at == races_.end()) {
        // Races come in the day's order as a rule: the index grows by the new race alone.
        races_.push_back(std::move(race));
        // The new race is last, so the positions already stored stay right and its own goes at the
        // end of each bib's list.
        for (const PlannedRunner& runner : races_.back().runners) {
            racesOfBib_[runner.bib].push_back(races_.size() - 1);
        }
        return;
    }
    if (at->number == race.number) {
        *at = std::move(race);
    } else {
        races_.insert(at, std::move(race));
    }
    // An insertion shifts later races: adding 3 to 1, 2, 4 moves 4 from position 2 to 3. A
    // replacement may drop bibs. Either way the stored positions are built anew.
    index();
}

// Walking races_ from the front is what keeps each bib's positions ascending, as racesOfBib() and
// raceOfBib() rely on.
void DayPlan::index() {
    racesOfBib_.clear();
    for (std::size_t at = 0; at < races_.size(); ++at) {
        for (const PlannedRunner& runner : races_[at].runners) {
            racesOfBib_[runner.bib].push_back(at);
        }
    }
}

void DayPlan::problem(std::size_t line, std::string text) {
    problems_.add(line, std::move(text));
}

DayPlan DayPlan::read(std::string_view bytes) {
    DayPlan plan;
    plan.found_ = true;
    plan.readRecords(utf8OfSavedText(bytes));
    // readRecords() fills races_ directly without touching the index, so bib lookups work only
    // after this.
    plan.index();
    return plan;
}

void DayPlan::readRecords(std::string_view text) {
    const std::size_t headerAt = csvHeaderStart(text);
    if (headerAt == text.size()) {
        problem(0, "il file \xC3\xA8 vuoto: nessuna gara");
        return;
    }
    // The separator is judged from the header onwards, so that text before it has no say.
    CsvRecordReader reader(text, csvSeparatorOf(text.substr(headerAt)));
    const CsvHeader header =
        readCsvHeader(reader, static_cast<std::size_t>(Column::count), columnOf);
    // Gara is the one column reading cannot do without: a row with no race number has nowhere to
    // go.
    if (!header.columns[static_cast<std::size_t>(Column::race)]) {
        problem(header.line, "l'intestazione non ha la colonna Gara (o Race): nessuna gara letta");
        return;
    }
    // A title goes into the log as a line of its own, so a line end or another control
    // character in a field would make up lines there: each becomes a blank, and is told.
    bool controls = false;
    const auto field = [&](const CsvRecord& row, Column column) -> std::string {
        std::string text = withoutFormulaGuard(header.field(row, static_cast<std::size_t>(column)));
        for (char& c : text) {
            // The cast matters where char is signed: the bytes of an accented UTF-8 letter would
            // be negative and be taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                c = ' ';
                controls = true;
            }
        }
        // Blanks are dealt with after the replacement, so a line end turned into a blank is
        // treated like any other.
        return std::string(withoutBlanks(text));
    };
    // Rows of one race need not be together: a race is gathered from all of its rows.
    std::map<int, PlannedRace> byNumber;
    std::map<int, RaceColumns> columnsOf;
    CsvRecord record;
    while (nextCsvRow(reader, record, [this](std::size_t line, std::string why) {
        problem(line, std::move(why));
    })) {
        // Cleared for each row and set by field(), so several control characters in one row make
        // one message.
        controls = false;
        const std::string numberText = field(record, Column::race);
        const int number = wholeNumberOf(numberText, maxRaceNumber);
        // 0 is the answer for anything that is not a number in range, which works because races
        // count from 1.
        if (number == 0) {
            problem(record.line, numberText.empty()
                                     ? std::string("manca il numero della gara: riga non letta")
                                     : "numero di gara non valido \xC2\xAB" + numberText +
                                           "\xC2\xBB (da 1 a 9999): riga non letta");
            continue;
        }
        // The race exists from its first row with a valid number, even if no runner is ever read
        // for it, so a race with only a title is still planned.
        PlannedRace& race = byNumber[number];
        race.number = number;
        const std::string gara = "gara " + std::to_string(number);
        const std::string category = field(record, Column::category);
        // The first category given holds for the race, and a later row may leave it empty. A row
        // with a different one is refused here, before its title and round can count in the
        // choice.
        if (race.category.empty()) {
            race.category = category;
        } else if (!category.empty() && category != race.category) {
            problem(record.line, "la " + gara + " \xC3\xA8 gi\xC3\xA0 della categoria \xC2\xAB" +
                                     race.category + "\xC2\xBB: riga non letta");
            continue;
        }
        RaceColumns& columns = columnsOf[number];
        const std::string roundText = field(record, Column::round);
        const std::optional<Round> round = roundOf(roundText);
        // The row itself is still read; it merely gives no vote for the round.
        if (!round && !roundText.empty()) {
            problem(record.line, "turno sconosciuto \xC2\xAB" + roundText + "\xC2\xBB nella " +
                                     gara +
                                     " (Batteria, Semifinale o Finale): vale quello delle altre "
                                     "righe, o Batteria");
        }
        // Added before the bib is checked, so a row without a valid bib still counts for the
        // race's title and round.
        columns.add(field(record, Column::title), round);
        const std::string bibText = field(record, Column::bib);
        const std::string laneText = field(record, Column::lane);
        // Tested once all six fields have been read, since each call of field() may set the flag.
        if (controls) {
            problem(record.line,
                    "a capo o caratteri di controllo nella " + gara + ": diventati spazi");
        }
        if (bibText.empty()) {
            if (!laneText.empty()) {
                problem(record.line,
                        "manca il pettorale della corsia " + laneText + ": corsia libera");
            }
            continue;
        }
        const int bib = bibOf(withoutZeroDecimals(bibText));
        if (bib == 0) {
            problem(record.line, "pettorale non valido \xC2\xAB" + bibText +
                                     "\xC2\xBB (da 1 a 6 cifre): riga non letta");
            continue;
        }
        // Checked within this race alone: the same bib in a heat and in the final is normal, and
        // the first row of a race wins.
        if (race.withBib(bib)) {
            problem(record.line, "il pettorale " + std::to_string(bib) +
                                     " \xC3\xA8 gi\xC3\xA0 nella " + gara + ": riga non letta");
            continue;
        }
        // The lane starts as none and is kept only if valid and free, so a bad lane never costs
        // the runner the race.
        PlannedRunner runner{0, bib};
        if (!laneText.empty()) {
            runner.lane = wholeNumberOf(laneText, maxLanes);
            if (runner.lane == 0) {
                problem(record.line, "corsia non valida \xC2\xAB" + laneText +
                                         "\xC2\xBB (da 1 a 10): pettorale " + std::to_string(bib) +
                                         " senza corsia");
            } else if (race.inLane(runner.lane)) {
                problem(record.line, "la corsia " + laneText + " della " + gara +
                                         " \xC3\xA8 gi\xC3\xA0 del pettorale " +
                                         std::to_string(race.inLane(runner.lane)->bib) +
                                         ": pettorale " + std::to_string(bib) + " senza corsia");
                // With bib 12 already in lane 4, a later row putting 15 there leaves 12 in place
                // and 15 without a lane, sorted after those who have one.
                runner.lane = 0;
            }
        }
        // Runners without a lane count too, so an eleventh is refused whatever lane it asks for.
        // The messages spell out 10 and 9999 by hand: they must follow maxLanes and maxRaceNumber
        // if those change.
        if (race.runners.size() >= static_cast<std::size_t>(maxLanes)) {
            problem(record.line, "la " + gara + " ha gi\xC3\xA0 10 corridori: pettorale " +
                                     std::to_string(bib) + " non letto");
            continue;
        }
        race.runners.push_back(runner);
    }
    // Needs all the rows of all the races, since a title is weighed against those of the others.
    chooseRaceColumns(byNumber, columnsOf);
    // The map goes through its races by ascending number, which gives races_ the order the binary
    // searches need.
    for (auto& [number, race] : byNumber) {
        sortByLane(race.runners);
        races_.push_back(std::move(race));
    }
}

DayPlan DayPlan::load(const std::filesystem::path& folder) {
    const TeacherFile file = readTeacherFile(folder / fileName, maxBytes);
    DayPlan plan = file.bytes ? read(*file.bytes) : DayPlan{};
    // Replaces the true that read() sets, and covers the branch where no bytes were read: whether
    // there was a file is for readTeacherFile to say.
    plan.found_ = file.found;
    addFileProblems(file, maxBytes, "nessuna gara", plan.problems_);
    return plan;
}

}  // namespace zanto
