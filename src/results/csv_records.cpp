/*
 * Reads tables of separated text, from finding the separator to handing out data rows and cleaning
 * single fields. CsvRecordReader::next does the splitting and keeps the position and line number,
 * so readCsvHeader and nextCsvRow must be given the same reader, header first. The header maps
 * each wanted column to a field index, and CsvHeader::field uses that map on later rows. The
 * reader looks at the caller's text without copying it, so that text must outlive the reader.
 */
#include "results/csv_records.h"

#include <array>

#include "log/race_results.h"

namespace zanto {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string trimmed(std::string_view text) {
    return std::string(withoutBlanks(text));
}

// A 1252 letter without its accent, in small letters.
char folded(unsigned char c) {
    const unsigned char small = c >= 'A' && c <= 'Z' ? c + 32 : c;
    if (small < 0xC0) {
        return static_cast<char>(small);
    }
    // Latin-1 letters from 0xC0 to 0xFF, by their base letter.
    static constexpr std::string_view bases =
        "aaaaaaaceeeeiiiidnooooo*ouuuuyts"   // C0..DF
        "aaaaaaaceeeeiiiidnooooo/ouuuuyty";  // E0..FF
    // The table has 64 letters, one for each value from 0xC0 to 0xFF, so the index always fits.
    // 0xC8 gives index 8, an "e". Accented capitals need no earlier step, as both halves of the
    // table hold small letters.
    return bases[small - 0xC0];
}

}  // namespace

std::string foldedColumnName(std::string_view header) {
    std::string out;
    for (const char c : trimmed(header)) {
        out += folded(static_cast<unsigned char>(c));
    }
    return out;
}

// Counts within the first line alone, so the text should begin at the header: a blank line in
// front would end the count at once. csvHeaderStart finds that place. Separators and line ends
// inside quotes do not count.
char csvSeparatorOf(std::string_view text) {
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
        // Strictly greater, so on a tie the earlier candidate wins: ';' before tab before ','. A
        // header with a single column has no separator at all and gives ';'.
        if (counts[i] > counts[best]) {
            best = i;
        }
    }
    return candidates[best];
}

std::size_t csvHeaderStart(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (isBlank(text[at]) || text[at] == '\r' || text[at] == '\n')) {
        ++at;
    }
    return at;
}

bool isEmptyRecord(const CsvRecord& record) {
    for (const std::string& field : record.fields) {
        if (!field.empty()) {
            return false;
        }
    }
    return true;
}

std::string withoutFormulaGuard(std::string field) {
    // The apostrophe goes only when one of these characters follows it: "'=A1" becomes "=A1",
    // while "'90" keeps its own.
    if (field.size() >= 2 && field[0] == '\'' &&
        std::string_view("=+-@\t").find(field[1]) != std::string_view::npos) {
        field.erase(0, 1);
    }
    return field;
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    return out;
}

std::string_view withoutZeroDecimals(std::string_view field) {
    // «4.000» is left alone: with a thousands separator it is four thousand.
    for (const std::size_t zeros : {1, 2}) {
        // The size test makes sure there is a digit before the point to look at. For "12.00" the
        // pass with one zero finds another '0' where the point should be, and the pass with two
        // finds '.' after '2' and returns "12".
        if (field.size() > zeros + 1 && field.ends_with(std::string(zeros, '0'))) {
            const char point = field[field.size() - zeros - 1];
            const char digit = field[field.size() - zeros - 2];
            if ((point == '.' || point == ',') && digit >= '0' && digit <= '9') {
                return field.substr(0, field.size() - zeros - 1);
            }
        }
    }
    return field;
}

int wholeNumberOf(std::string_view field, int most) {
    field = withoutZeroDecimals(field);
    // Six digits at most keep the sum at 999999, well within an int. The length is taken after the
    // zero decimals are gone, so "123456.00" still passes; leading zeros do count.
    if (field.empty() || field.size() > 6) {
        return 0;
    }
    int number = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') {
            return 0;
        }
        number = number * 10 + (c - '0');
    }
    return number <= most ? number : 0;
}

std::string CsvHeader::field(const CsvRecord& record, std::size_t column) const {
    const auto at = column < columns.size() ? columns[column] : std::nullopt;
    return at && *at < record.fields.size() ? record.fields[*at] : std::string();
}

CsvHeader readCsvHeader(CsvRecordReader& reader, std::size_t columnCount,
                        const CsvColumnOf& columnOf) {
    CsvHeader header;
    header.columns.resize(columnCount);
    CsvRecord record;
    while (reader.next(record)) {
        if (isEmptyRecord(record)) {
            continue;
        }
        header.line = record.line;
        for (std::size_t i = 0; i < record.fields.size(); ++i) {
            // The first field that names a column keeps it, so a repeated heading further right
            // changes nothing. Column numbers beyond columnCount are ignored.
            if (const auto column = columnOf(record.fields[i]);
                column && *column < columnCount && !header.columns[*column]) {
                header.columns[*column] = i;
            }
        }
        break;
    }
    return header;
}

bool nextCsvRow(CsvRecordReader& reader, CsvRecord& record,
                const std::function<void(std::size_t line, std::string why)>& fault) {
    while (reader.next(record)) {
        if (isEmptyRecord(record)) {
            continue;
        }
        // An open quote takes in everything up to the end of the text, so this is the last record,
        // and the next call to the reader ends the loop.
        if (record.unclosedQuote) {
            fault(record.line, "virgolette aperte e mai chiuse: riga non letta");
            continue;
        }
        if (record.fieldTooLong) {
            fault(record.line, "un campo \xC3\xA8 troppo lungo: riga non letta");
            continue;
        }
        return true;
    }
    return false;
}

// Each record has at least one field: a blank line gives one empty field, which isEmptyRecord
// recognises. A line end that closes the text adds no further record.
bool CsvRecordReader::next(CsvRecord& record) {
    if (at_ >= text_.size()) {
        return false;
    }
    record = CsvRecord{};
    record.line = line_;
    std::string field;
    bool quoted = false;
    bool wasQuoted = false;
    const auto endField = [&] {
        // Blanks inside quotes were typed on purpose and are kept; other fields are trimmed here.
        record.fields.push_back(wasQuoted ? field : trimmed(field));
        field.clear();
        wasQuoted = false;
    };
    const auto add = [&](char c) {
        if (field.size() < maxFieldBytes) {
            field += c;
        } else {
            // The rest of a long field is dropped but still read through, so the end of the record
            // is found and the next one starts in the right place.
            record.fieldTooLong = true;
        }
    };
    while (at_ < text_.size()) {
        const char c = text_[at_++];
        if (quoted) {
            if (c == '"') {
                // Two quotes in a row stand for one, so the second is skipped and the field stays
                // open.
                if (at_ < text_.size() && text_[at_] == '"') {
                    add('"');
                    ++at_;
                } else {
                    quoted = false;
                }
                continue;
            }
            add(c);
            // For CR LF the CR is already added and countLineEnd has stepped over the LF, so it is
            // added here. The pair then counts as one line, and the field keeps both characters.
            if (countLineEnd(c)) {
                add('\n');
            }
            continue;
        }
        // A quote opens a quoted field only when nothing but blanks come before it, and those
        // blanks are dropped. Elsewhere, as in 5", it is an ordinary character.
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
    // Reached when the text ends without a line end; what has been gathered so far is still handed
    // out as a record.
    record.unclosedQuote = quoted;
    endField();
    return true;
}

// CR LF is one line end; CR or LF alone are one each. True when the LF of a CR LF was taken.
bool CsvRecordReader::countLineEnd(char c) {
    if (c == '\r' || c == '\n') {
        ++line_;
    }
    if (c == '\r' && at_ < text_.size() && text_[at_] == '\n') {
        ++at_;
        return true;
    }
    return false;
}

}  // namespace zanto
