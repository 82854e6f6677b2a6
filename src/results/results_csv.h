#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "log/archive_file.h"
#include "log/race_results.h"

namespace zanto {

// Results as a spreadsheet opens them: by default as Italian spreadsheets expect, `;` between
// fields and a decimal comma. UTF-8, CR LF line ends, fields quoted as RFC 4180 asks.
struct CsvFormat {
    char separator = ';';
    char decimal = ',';
};

inline constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";
inline constexpr const char* resultsFileName = "risultati.csv";

// The runner a stop names, as the start list gives it (UTF-8, never through the log's code
// page); all empty when the note names no runner of the list.
struct RunnerColumns {
    std::string bib;
    std::string surname;
    std::string name;
    std::string className;
    std::string sex;
    std::string category;
};

// The names of the columns, as the first row.
std::string csvHeader(CsvFormat format);
// One finisher: date, start time, race of the day, position, time, gap, note, then the runner
// (bib, surname, name, class, sex, category) and the race's title.
std::string csvRow(const FinisherRow& row, CsvFormat format, const RunnerColumns& runner = {});
// A field of UTF-8 text, in quotes when it holds a separator, a quote or a line end. A text
// that a spreadsheet would take for a formula (=, +, -, @ first) gets an apostrophe before it.
std::string csvField(std::string_view text, CsvFormat format);

// Appends rows to the results file, all or nothing; a file made now (or found empty) starts with
// the byte-order mark and the header.
FileResult appendResults(const std::filesystem::path& file, std::string_view rows,
                         CsvFormat format = {});

// Rows that could not be added to the results file (held open by a spreadsheet, read-only) wait
// in `waiting` and go in first, in their order, at the next append that can write the file, so
// every row reaches it once. Only the rows that missed it are kept, however large the archive.
struct ResultsAppend {
    FileResult result;  // whether the results file took the rows
    bool kept = true;   // when it did not: whether the rows wait for the next append
};
ResultsAppend appendResultsOrKeep(const std::filesystem::path& file,
                                  const std::filesystem::path& waiting, std::string_view rows);

// risultati.csv beside the archive, and where the rows wait that it could not take.
std::filesystem::path resultsPathFor(const std::filesystem::path& archive);
std::filesystem::path waitingResultsPathFor(const std::filesystem::path& archive);

}  // namespace zanto
