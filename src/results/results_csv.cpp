/*
 * Turns finishers into CSV text and adds it to the results file. Callers build rows with csvRow
 * and hand them to appendResultsOrKeep, which joins them to the rows already waiting and passes
 * all of them to appendResults; that one adds the header when the file is new. If the file cannot
 * be written, the rows stay in the waiting file for the next call.
 */
#include "results/results_csv.h"

#include <system_error>

#include "platform/windows1252.h"
#include "results/result_texts.h"

namespace zanto {

namespace {

constexpr std::string_view lineEnd = "\r\n";

}  // namespace

// The order must match that in which csvRow writes its fields, title last.
std::string csvHeader(CsvFormat format) {
    // Columns are only ever added at the end, so that a sheet built on an older file still works.
    const char* const names[] = {"Data",         "Partenza", "Gara",      "Posizione", "Tempo (s)",
                                 "Distacco (s)", "Nota",     "Pettorale", "Cognome",   "Nome",
                                 "Classe",       "Sesso",    "Categoria", "Titolo"};
    std::string out;
    for (const char* name : names) {
        if (!out.empty()) {
            out += format.separator;
        }
        out += csvField(name, format);
    }
    return out.append(lineEnd);
}

std::string csvField(std::string_view text, CsvFormat format) {
    std::string field;
    // The apostrophe goes in before the test for quotes, so "=1;2" with ';' becomes "'=1;2" inside
    // quotes. A leading tab gets one too.
    if (!text.empty() && std::string_view("=+-@\t").find(text.front()) != std::string_view::npos) {
        field += '\'';
    }
    field += text;
    if (field.find_first_of(std::string{format.separator, '"', '\r', '\n'}) == std::string::npos) {
        return field;
    }
    std::string quoted = "\"";
    for (const char c : field) {
        quoted += c;
        // A quote inside the field is doubled: a"b is written as "a""b".
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted += '"';
}

std::string csvRow(const FinisherRow& row, CsvFormat format, const RunnerColumns& runner) {
    // Every field but the note is made here and holds no separator, except a number whose
    // decimal sign is the separator too.
    const std::string fields[] = {
        row.date,
        row.startTime,
        row.raceOfDay > 0 ? std::to_string(row.raceOfDay) : std::string(),
        std::to_string(row.stop.number),
        secondsText(row.stop.hundredths, format.decimal),
        row.stop.gapHundredths ? secondsText(*row.stop.gapHundredths, format.decimal) : "",
    };
    std::string out;
    for (const std::string& field : fields) {
        // A field without the separator skips csvField, so with the default format a gap of -0,05
        // gets no apostrophe and stays a number.
        out += field.find(format.separator) == std::string::npos ? field : csvField(field, format);
        out += format.separator;
    }
    out += csvField(platform::utf8From1252(row.stop.note), format);
    for (const std::string* text : {&runner.bib, &runner.surname, &runner.name, &runner.className,
                                    &runner.sex, &runner.category}) {
        out += format.separator;
        out += csvField(*text, format);
    }
    out += format.separator;
    out += csvField(platform::utf8From1252(row.title), format);
    return out.append(lineEnd);
}

FileResult appendResults(const std::filesystem::path& file, std::string_view rows,
                         CsvFormat format) {
    std::error_code missing;
    const auto size = std::filesystem::file_size(file, missing);
    if (!missing && size > 0) {
        return appendToFile(file, rows);
    }
    // Mark, header and rows go in one append, so the header cannot be written without the rows.
    std::string whole(utf8ByteOrderMark);
    whole += csvHeader(format);
    whole += rows;
    return appendToFile(file, whole);
}

ResultsAppend appendResultsOrKeep(const std::filesystem::path& file,
                                  const std::filesystem::path& waiting, std::string_view rows) {
    std::string all;
    if (const FileResult read = readWholeFile(waiting, all);
        !read.ok && read.error != FileError::Missing) {
        // The waiting rows come first: new ones may not pass them, so they wait too.
        return {read, appendToFile(waiting, rows).ok};
    }
    const bool wereWaiting = !all.empty();
    all += rows;
    // With nothing to add, the results file is not touched, nor created with a header alone.
    if (all.empty()) {
        return {};
    }
    // A header written here has the default format, so `rows` must have been made with it too.
    const FileResult added = appendResults(file, all);
    if (!added.ok) {
        // Only the new rows are added, since the older ones are still in the waiting file; adding
        // `all` would double them.
        return {added, appendToFile(waiting, rows).ok};
    }
    if (wereWaiting) {
        std::error_code ignored;
        if (!std::filesystem::remove(waiting, ignored)) {
            // Left behind they would go in twice: emptied, they are gone all the same.
            std::filesystem::resize_file(waiting, 0, ignored);
        }
    }
    return {};
}

std::filesystem::path resultsPathFor(const std::filesystem::path& archive) {
    return archive.parent_path() / resultsFileName;
}

std::filesystem::path waitingResultsPathFor(const std::filesystem::path& archive) {
    std::filesystem::path path = archive;
    // Added to the whole name, extension included: "gare.txt" gives "gare.txt.risultati".
    path += ".risultati";
    return path;
}

}  // namespace zanto
