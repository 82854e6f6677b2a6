/*
 * Collects what is wrong with a teacher's file and words it in Italian. readTeacherFile notes a
 * failure or a cut in its result, and addFileProblems later turns these into problems placed ahead
 * of those of the rows. RowProblems counts each one but keeps a limited number, and
 * rowProblemsText makes up the difference in its last line.
 */
#include "results/row_problems.h"

#include "platform/os/file_error.h"
#include "results/text_file.h"

namespace zanto {

void RowProblems::add(std::size_t line, std::string text) {
    ++count_;
    if (kept_.size() < maxKept) {
        kept_.push_back({line, std::move(text)});
    }
}

void RowProblems::addFirst(std::size_t line, std::string text) {
    ++count_;
    kept_.insert(kept_.begin(), {line, std::move(text)});
    // A full list gives up its last entry to make room in front; count_ still includes the one
    // dropped.
    if (kept_.size() > maxKept) {
        kept_.pop_back();
    }
}

std::string rowProblemsText(const std::vector<RowProblem>& kept, std::size_t count) {
    if (count == 0) {
        return {};
    }
    std::string text = "Problemi: " + std::to_string(count) + "\n";
    for (const RowProblem& problem : kept) {
        text += (problem.line > 0 ? "  riga " + std::to_string(problem.line) + ": " : "  ") +
                problem.text + "\n";
    }
    if (count > kept.size()) {
        text += "  ... e altri " + std::to_string(count - kept.size()) + "\n";
    }
    return text;
}

TeacherFile readTeacherFile(const std::filesystem::path& path, std::size_t maxBytes) {
    TeacherFile file;
    std::error_code error;
    // An error during the check makes exists return false, so it counts as no file.
    if (!std::filesystem::exists(path, error)) {
        return file;
    }
    file.found = true;
    std::string bytes;
    const FileResult opened = readWholeLines(path, maxBytes, bytes, file.cut);
    if (!opened.ok) {
        file.failure = platform::describe(opened.error);
        return file;
    }
    file.bytes = std::move(bytes);
    return file;
}

void addFileProblems(const TeacherFile& file, std::size_t maxBytes, std::string_view nothingRead,
                     RowProblems& problems) {
    if (file.found && !file.bytes) {
        problems.addFirst(
            0, "il file non si legge (" + file.failure + "): " + std::string(nothingRead));
    }
    if (file.cut) {
        // The shift gives whole megabytes: 4194304 bytes read as "4 MB".
        const std::string size = std::to_string(maxBytes >> 20) + " MB";
        problems.addFirst(
            0, "il file \xC3\xA8 pi\xC3\xB9 grande di " + size + ": letti solo i primi " + size);
    }
}

}  // namespace zanto
