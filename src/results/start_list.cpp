#include "results/start_list.h"

#include <array>
#include <cstdint>
#include <optional>

#include "log/archive_file.h"
#include "log/race_results.h"
#include "platform/windows1252.h"
#include "results/name_text.h"
#include "results/text_file.h"
#include "results/utf8_text.h"

namespace zanto {

namespace {

constexpr std::size_t maxFieldBytes = 256;

enum class Column { bib, surname, name, className, sex, year, category, heat, count };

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
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string trimmed(std::string_view text) {
    return std::string(withoutBlanks(text));
}

// A 1252 letter without its accent, in small letters (1252 and Latin-1 share those letters).
char folded(unsigned char c) {
    return static_cast<char>(foldedLetter(c));
}

std::string foldedName(std::string_view text) {
    std::string out;
    for (const char c : trimmed(text)) {
        out += folded(static_cast<unsigned char>(c));
    }
    return out;
}

std::optional<Column> columnOf(std::string_view header) {
    const std::string name = foldedName(platform::text1252FromUtf8(header));
    for (const ColumnName& known : columnNames) {
        if (name == known.name) {
            return known.column;
        }
    }
    return std::nullopt;
}

// The separator the header uses most, outside quotes.
char separatorOf(std::string_view text) {
    std::array<std::size_t, 3> counts{};
    constexpr std::string_view candidates = ";\t,";
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == '\r' || c == '\n')) {
            break;
        } else if (!quoted) {
            if (const auto at = candidates.find(c); at != std::string_view::npos) {
                ++counts[at];
            }
        }
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < counts.size(); ++i) {
        if (counts[i] > counts[best]) {
            best = i;
        }
    }
    return candidates[best];
}

// One record of the file as RFC 4180 has it: fields, quotes doubled inside quotes, line ends
// inside quotes kept.
struct Record {
    std::vector<std::string> fields;
    std::size_t line = 0;
    bool unclosedQuote = false;
    bool fieldTooLong = false;
};

class RecordReader {
  public:
    RecordReader(std::string_view text, char separator) : text_(text), separator_(separator) {}

    bool next(Record& record) {
        if (at_ >= text_.size()) {
            return false;
        }
        record = Record{};
        record.line = line_;
        std::string field;
        bool quoted = false;
        bool wasQuoted = false;
        const auto endField = [&] {
            record.fields.push_back(wasQuoted ? field : trimmed(field));
            field.clear();
            wasQuoted = false;
        };
        const auto add = [&](char c) {
            if (field.size() < maxFieldBytes) {
                field += c;
            } else {
                record.fieldTooLong = true;
            }
        };
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (quoted) {
                if (c == '"') {
                    if (at_ < text_.size() && text_[at_] == '"') {
                        add('"');
                        ++at_;
                    } else {
                        quoted = false;
                    }
                    continue;
                }
                add(c);
                if (countLineEnd(c)) {
                    add('\n');
                }
                continue;
            }
            if (c == '"' && trimmed(field).empty()) {
                field.clear();
                quoted = wasQuoted = true;
            } else if (c == separator_) {
                endField();
            } else if (c == '\r' || c == '\n') {
                countLineEnd(c);
                endField();
                return true;
            } else if (!wasQuoted || !isBlank(c)) {
                // Text after a closing quote is kept as the spreadsheet would show it.
                add(c);
            }
        }
        record.unclosedQuote = quoted;
        endField();
        return true;
    }

  private:
    // CR LF is one line end; CR or LF alone are one each. True when the LF of a CR LF was taken.
    bool countLineEnd(char c) {
        if (c == '\r' || c == '\n') {
            ++line_;
        }
        if (c == '\r' && at_ < text_.size() && text_[at_] == '\n') {
            ++at_;
            return true;
        }
        return false;
    }

    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
};

bool isEmpty(const Record& record) {
    for (const std::string& field : record.fields) {
        if (!field.empty()) {
            return false;
        }
    }
    return true;
}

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

void StartList::problem(std::size_t line, std::string text) {
    ++problemCount_;
    if (problems_.size() < maxProblemsKept) {
        problems_.push_back({line, std::move(text)});
    }
}

StartList StartList::read(std::string_view bytes) {
    StartList list;
    list.found_ = true;
    list.readRecords(utf8OfSavedText(bytes));
    return list;
}

void StartList::readRecords(std::string_view text) {
    // The header is the first line that is not blank.
    std::size_t headerAt = 0;
    while (headerAt < text.size() &&
           (isBlank(text[headerAt]) || text[headerAt] == '\r' || text[headerAt] == '\n')) {
        ++headerAt;
    }
    if (headerAt == text.size()) {
        problem(0, "il file \xC3\xA8 vuoto: nessun iscritto");
        return;
    }
    RecordReader reader(text, separatorOf(text.substr(headerAt)));
    Record record;
    std::array<std::optional<std::size_t>, static_cast<std::size_t>(Column::count)> columns;
    std::size_t headerLine = 0;
    while (reader.next(record)) {
        if (isEmpty(record)) {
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
    if (!columns[static_cast<std::size_t>(Column::bib)]) {
        problem(headerLine,
                "l'intestazione non ha la colonna Pettorale (o Bib): nessun iscritto letto");
        return;
    }
    const auto field = [&](const Record& row, Column column) -> std::string {
        const auto at = columns[static_cast<std::size_t>(column)];
        return at && *at < row.fields.size() ? row.fields[*at] : std::string();
    };
    while (reader.next(record)) {
        if (isEmpty(record)) {
            continue;
        }
        if (record.unclosedQuote) {
            problem(record.line, "virgolette aperte e mai chiuse: riga non letta");
            continue;
        }
        if (record.fieldTooLong) {
            problem(record.line, "un campo \xC3\xA8 troppo lungo: riga non letta");
            continue;
        }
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
        const int bib = bibOf(bibText);
        if (bib == 0) {
            problem(record.line, "pettorale non valido \xC2\xAB" + bibText +
                                     "\xC2\xBB (da 1 a 6 cifre): riga non letta");
            continue;
        }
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
        if (dropped) {
            // Read all the same: what a terminal or a file would choke on is gone.
            problem(record.line, "caratteri di controllo tolti (pettorale " + std::to_string(bib) +
                                     "): riga letta senza di essi");
        }
        hasCategories_ = hasCategories_ || !entrant.category.empty();
        hasSexes_ = hasSexes_ || !entrant.sex.empty();
        hasClasses_ = hasClasses_ || !entrant.className.empty();
        lineOfBib_[bib] = record.line;
        byBib_[bib] = entrants_.size();
        entrants_.push_back(std::move(entrant));
    }
}

StartList StartList::load(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / fileName;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return {};
    }
    std::string bytes;
    const FileResult opened = readFirstBytes(path, maxBytes, bytes);
    const bool cut = bytes.size() == maxBytes;
    if (!opened.ok) {
        StartList list;
        list.found_ = true;
        list.problem(0, std::string("il file non si legge (") + platform::describe(opened.error) +
                            "): nessun iscritto");
        return list;
    }
    if (cut) {
        // The last line may be cut in the middle: only whole lines are read.
        bytes.resize(
            bytes.find_last_of("\r\n") == std::string::npos ? 0 : bytes.find_last_of("\r\n") + 1);
    }
    StartList list = read(bytes);
    if (cut) {
        // First, as it explains the rest.
        list.problems_.insert(list.problems_.begin(),
                              {0,
                               "il file \xC3\xA8 pi\xC3\xB9 grande di 4 MB: letti solo i primi "
                               "4 MB"});
        ++list.problemCount_;
    }
    return list;
}

}  // namespace zanto
