#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zanto {

// The files a teacher keeps in a spreadsheet (iscritti.csv, programma.csv) are read by one
// reader, so that both take the same separators, quotes and headers.

// One record as RFC 4180 has it: fields, quotes doubled inside quotes, line ends inside quotes
// kept. Fields outside quotes lose their blanks at both ends.
struct CsvRecord {
    std::vector<std::string> fields;
    std::size_t line = 0;  // where the record begins, from 1
    bool unclosedQuote = false;
    bool fieldTooLong = false;
};

class CsvRecordReader {
  public:
    static constexpr std::size_t maxFieldBytes = 256;

    CsvRecordReader(std::string_view text, char separator) : text_(text), separator_(separator) {}
    // The next record; false at the end of the text.
    bool next(CsvRecord& record);

  private:
    bool countLineEnd(char c);

    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
};

// The header of a table: the first record that is not empty. Each column the reader asks for
// is at the first field `columnOf` names it for.
struct CsvHeader {
    std::size_t line = 0;  // 0 when the text has no record
    std::vector<std::optional<std::size_t>> columns;

    // The field of `column` in `record`; empty when the header lacks it or the record is short.
    std::string field(const CsvRecord& record, std::size_t column) const;
};
using CsvColumnOf = std::function<std::optional<std::size_t>(std::string_view header)>;
CsvHeader readCsvHeader(CsvRecordReader& reader, std::size_t columnCount,
                        const CsvColumnOf& columnOf);
// The next record to read after the header: empty ones are passed over, and so is one that
// cannot be read, after `fault` is told its line and why (Italian, UTF-8). False at the end.
bool nextCsvRow(CsvRecordReader& reader, CsvRecord& record,
                const std::function<void(std::size_t line, std::string why)>& fault);

// The separator a header line uses most, outside quotes: ';', tab or ','.
char csvSeparatorOf(std::string_view text);
// Where the header begins: past the blank lines before it. The text's size when it is all blank.
std::size_t csvHeaderStart(std::string_view text);
// A column's name as it is compared: no blanks at the ends, small letters, no accents (1252).
std::string foldedColumnName(std::string_view header);
bool isEmptyRecord(const CsvRecord& record);
// A field as the program wrote it: the apostrophe that keeps a spreadsheet from taking a text
// for a formula ('=, '+, '-, '@, and before a tab) is not part of it.
std::string withoutFormulaGuard(std::string field);
// The text with its ASCII letters in capitals, the others as they are: safe on UTF-8.
std::string upperAscii(std::string_view text);
// A whole number as a spreadsheet may show it: without the decimals of a number format that
// has them («4,0», «12.00»: one or two zeros after a point or comma). Anything else as it is.
std::string_view withoutZeroDecimals(std::string_view field);
// A field holding a whole number of digits only (zero decimals aside), from 1 to `most` (at
// most 999999); 0 when it holds anything else.
int wholeNumberOf(std::string_view field, int most);

}  // namespace zanto
