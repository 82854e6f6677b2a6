#pragma once

#include <cstddef>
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

// The separator a header line uses most, outside quotes: ';', tab or ','.
char csvSeparatorOf(std::string_view text);
// Where the header begins: past the blank lines before it. The text's size when it is all blank.
std::size_t csvHeaderStart(std::string_view text);
// A column's name as it is compared: no blanks at the ends, small letters, no accents (1252).
std::string foldedColumnName(std::string_view header);
bool isEmptyRecord(const CsvRecord& record);

}  // namespace zanto
