// The results reader against any bytes, fed whole and in two pieces split where the input says:
// both give the same rows, every row is one the CSV can hold, each line is either a row, a
// start, an empty line or counted as skipped, and the lines are those the archive list shows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "log/archive_lines.h"
#include "log/race_results.h"
#include "results/results_csv.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

struct Read {
    std::vector<std::string> rows;
    std::size_t skipped = 0;
};

Read read(std::string_view bytes, std::size_t split) {
    zanto::RaceResultsReader reader;
    Read out;
    const auto sink = [&out](const zanto::FinisherRow& row) {
        check(row.stop.number >= 1);
        check(row.stop.note.size() <= zanto::RaceResultsReader::maxLineBytes);
        check(row.date.empty() == (row.raceOfDay == 0));
        const std::string line = zanto::csvRow(row, {});
        check(line.ends_with("\r\n"));
        out.rows.push_back(line);
    };
    if (reader.feed(bytes.substr(0, split), sink)) {
        reader.feed(bytes.substr(split), sink);
    }
    reader.finish(sink);
    check(reader.rows() == out.rows.size());
    check(reader.lines() == zanto::archiveLines(bytes).size());  // the lines the list shows
    out.skipped = reader.skippedLines();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = bytes.empty() ? 0 : data[0] % (bytes.size() + 1);
    const Read whole = read(bytes, bytes.size());
    const Read pieces = read(bytes, split);
    check(whole.rows == pieces.rows);
    check(whole.skipped == pieces.skipped);
    check(whole.rows.size() + whole.skipped <= bytes.size() + 1);
    return 0;
}
