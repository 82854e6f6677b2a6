/*
 * Reads the runners from CSV bytes and finds them by bib or by name. load fetches the file and
 * hands its bytes to read, which converts them to UTF-8, stores the usable rows and indexes the
 * names once all of them are in. Both indexes hold positions in entrants_ instead of pointers, so
 * they stay right while the vector grows. A row that cannot be used is skipped with a problem
 * noted, and reading goes on.
 */
#include "results/start_list.h"

#include <cstdint>
#include <optional>
#include <set>

#include "log/archive_file.h"
#include "log/race_results.h"
#include "platform/windows1252.h"
#include "results/csv_records.h"
#include "results/name_key.h"
#include "results/name_text.h"
#include "results/text_file.h"
#include "results/utf8_text.h"

namespace zanto {

namespace {

// The values serve as indexes into the header's columns, so `count` must stay last: it is the
// number of columns passed to readCsvHeader.
enum class Column { bib, surname, name, className, sex, year, category, heat, lane, count };

struct ColumnName {
    const char* name;
    Column column;
};
// Compared once small letters and accents are folded away.
constexpr ColumnName columnNames[] = {
    {"pettorale", Column::bib},      {"bib", Column::bib},
    {"cognome", Column::surname},    {"surname", Column::surname},
    {"nome", Column::name},          {"name", Column::name},
    {"classe", Column::className},   {"class", Column::className},
    {"sesso", Column::sex},          {"sex", Column::sex},
    {"anno", Column::year},          {"year", Column::year},
    {"categoria", Column::category}, {"category", Column::category},
    {"batteria", Column::heat},      {"heat", Column::heat},
    {"corsia", Column::lane},        {"lane", Column::lane},
};

// The column a header names, by its place in Column.
std::optional<std::size_t> columnOf(std::string_view header) {
    // The header is UTF-8 now; the names are compared as the plan's are, in 1252.
    const std::string name = foldedColumnName(platform::text1252FromUtf8(header));
    for (const ColumnName& known : columnNames) {
        if (name == known.name) {
            return static_cast<std::size_t>(known.column);
        }
    }
    return std::nullopt;
}

// Raises just a to z, which leaves the bytes of accented UTF-8 letters alone. "maschio" gives "M";
// an unknown word comes back in capitals, "altro" as "ALTRO".
std::string sexOf(std::string text) {
    for (char& c : text) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    if (text == "M" || text == "MASCHIO" || text == "MASCHILE" || text == "MALE") {
        return "M";
    }
    if (text == "F" || text == "FEMMINA" || text == "FEMMINILE" || text == "FEMALE") {
        return "F";
    }
    return text;
}

}  // namespace

// The length limit also keeps the sum within an int, as six digits reach 999999 at most. Leading
// zeros are accepted: "007" is 7, while "000" comes out as 0 and so is no bib.
int bibOf(std::string_view text) {
    if (text.empty() || text.size() > static_cast<std::size_t>(StartList::maxBibDigits)) {
        return 0;
    }
    int bib = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return 0;
        }
        bib = bib * 10 + (c - '0');
    }
    return bib;
}

const Entrant* StartList::find(int bib) const {
    const auto found = byBib_.find(bib);
    return found == byBib_.end() ? nullptr : &entrants_[found->second];
}

const Entrant* StartList::findByName(std::string_view typed1252) const {
    // The index was built from UTF-8 names, so the typed text is converted first; otherwise an
    // accented letter would give a different key.
    const auto found = byName_.find(nameKey(platform::utf8From1252(typed1252)));
    return found == byName_.end() ? nullptr : &entrants_[found->second];
}

void StartList::indexNames() {
    // Marks a key that two runners have in common. It stays in the map until all runners are
    // through: if it were erased at the second one, a third with the same name would be entered as
    // if the name were theirs alone.
    constexpr std::size_t shared = SIZE_MAX;
    for (std::size_t i = 0; i < entrants_.size(); ++i) {
        const Entrant& entrant = entrants_[i];
        const std::string& surname = entrant.surname;
        const std::string& name = entrant.name;
        if (surname.empty() && name.empty()) {
            continue;
        }
        // A set, because a runner whose surname and name are the same word has one key for both
        // orders. Tried twice, it would meet its own entry and be marked as shared.
        std::set<std::string> keys{nameKey(surname + ' ' + name), nameKey(name + ' ' + surname)};
        for (const std::string& key : keys) {
            const auto [at, added] = byName_.try_emplace(key, i);
            if (!added) {
                at->second = shared;
            }
        }
    }
    std::erase_if(byName_, [](const auto& entry) { return entry.second == shared; });
}

void StartList::problem(std::size_t line, std::string text) {
    problems_.add(line, std::move(text));
}

StartList StartList::read(std::string_view bytes) {
    StartList list;
    list.found_ = true;
    list.readRecords(utf8OfSavedText(bytes));
    list.indexNames();
    return list;
}

void StartList::readRecords(std::string_view text) {
    // The header is the first line that is not blank.
    const std::size_t headerAt = csvHeaderStart(text);
    if (headerAt == text.size()) {
        problem(0, "il file \xC3\xA8 vuoto: nessun iscritto");
        return;
    }
    CsvRecordReader reader(text, csvSeparatorOf(text.substr(headerAt)));
    const CsvHeader header =
        readCsvHeader(reader, static_cast<std::size_t>(Column::count), columnOf);
    // The bib is the one column whose absence stops the reading, since entrants are indexed by it
    // and a row without one is dropped.
    if (!header.columns[static_cast<std::size_t>(Column::bib)]) {
        problem(header.line,
                "l'intestazione non ha la colonna Pettorale (o Bib): nessun iscritto letto");
        return;
    }
    const auto field = [&](const CsvRecord& row, Column column) {
        return header.field(row, static_cast<std::size_t>(column));
    };
    CsvRecord record;
    while (nextCsvRow(reader, record, [this](std::size_t line, std::string why) {
        problem(line, std::move(why));
    })) {
        // Set by `clean` for any field of the row, so a row gets one message however many fields
        // lost characters. It is tested after the last field has been cleaned; a `clean` call
        // placed below that test would go unreported.
        bool dropped = false;
        const auto clean = [&](Column column) {
            bool droppedHere = false;
            std::string text = cleanName(field(record, column), droppedHere);
            dropped = dropped || droppedHere;
            return text;
        };
        const std::string bibText = clean(Column::bib);
        if (bibText.empty()) {
            problem(record.line, "manca il pettorale: riga non letta");
            continue;
        }
        const int bib = bibOf(withoutZeroDecimals(bibText));
        // bibOf returns 0 for letters, for too many digits and for zeros alone, so this one test
        // turns them all away.
        if (bib == 0) {
            problem(record.line, "pettorale non valido \xC2\xAB" + bibText +
                                     "\xC2\xBB (da 1 a 6 cifre): riga non letta");
            continue;
        }
        // The first row with a bib keeps it. Rows are entered in lineOfBib_ only once accepted, so
        // the line named in the message is that of the runner in the list.
        if (const auto earlier = lineOfBib_.find(bib); earlier != lineOfBib_.end()) {
            problem(record.line, "il pettorale " + std::to_string(bib) +
                                     " \xC3\xA8 gi\xC3\xA0 alla riga " +
                                     std::to_string(earlier->second) + ": riga non letta");
            continue;
        }
        Entrant entrant;
        entrant.bib = bib;
        entrant.surname = clean(Column::surname);
        entrant.name = clean(Column::name);
        entrant.className = clean(Column::className);
        entrant.sex = sexOf(clean(Column::sex));
        entrant.year = clean(Column::year);
        entrant.category = clean(Column::category);
        entrant.heat = clean(Column::heat);
        // A lane that cannot be read leaves the runner's lane to the draw.
        const std::string lane = clean(Column::lane);
        entrant.lane = lane.empty() ? 0 : wholeNumberOf(lane, maxLane);
        // A lane of 0 means either an empty field or one that cannot be used; testing the text as
        // well reports just the second.
        if (!lane.empty() && entrant.lane == 0) {
            problem(record.line, "corsia non valida \xC2\xAB" + lane + "\xC2\xBB (da 1 a " +
                                     std::to_string(maxLane) + "): pettorale " +
                                     std::to_string(bib) + " in una corsia a sorteggio");
        }
        // These flags are set by rows that are kept and have a value, so a column that is present
        // but blank throughout leaves its flag false.
        hasHeats_ = hasHeats_ || !entrant.heat.empty();
        if (dropped) {
            // Read all the same: what a terminal or a file would choke on is gone.
            problem(record.line, "caratteri di controllo tolti (pettorale " + std::to_string(bib) +
                                     "): riga letta senza di essi");
        }
        hasCategories_ = hasCategories_ || !entrant.category.empty();
        hasSexes_ = hasSexes_ || !entrant.sex.empty();
        hasClasses_ = hasClasses_ || !entrant.className.empty();
        lineOfBib_[bib] = record.line;
        // Taken before the push_back, when the size is the position the entrant is about to get: 0
        // for the first.
        byBib_[bib] = entrants_.size();
        entrants_.push_back(std::move(entrant));
    }
}

StartList StartList::load(const std::filesystem::path& folder) {
    const TeacherFile file = readTeacherFile(folder / fileName, maxBytes);
    StartList list = file.bytes ? read(*file.bytes) : StartList{};
    // read sets found_ to true and a fresh list has it false, so the file's own answer is put in
    // place here. A file that exists but cannot be read thus counts as found, with an empty list
    // and a problem that says why.
    list.found_ = file.found;
    addFileProblems(file, maxBytes, "nessun iscritto", list.problems_);
    return list;
}

}  // namespace zanto
