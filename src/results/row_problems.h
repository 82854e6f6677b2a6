#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zanto {

// A row of a teacher's file (iscritti.csv, programma.csv) that was left out, or that the reader
// had to say something about.
struct RowProblem {
    std::size_t line = 0;  // 1 for the header; 0 for the file as a whole
    std::string text;      // Italian, UTF-8
};

// The problems of one file: every one counted, the first `maxKept` kept, so that a file of
// anything but rows costs no more than a good one.
class RowProblems {
  public:
    static constexpr std::size_t maxKept = 200;

    void add(std::size_t line, std::string text);
    // Before the others, as it explains them (a file read only in part).
    void addFirst(std::size_t line, std::string text);

    const std::vector<RowProblem>& kept() const { return kept_; }
    // Problems found, including those beyond the ones kept.
    std::size_t count() const { return count_; }

  private:
    std::vector<RowProblem> kept_;
    std::size_t count_ = 0;
};

// "Problemi: 2" and a line for each problem kept, with its line number, as the console lists
// them (UTF-8); "... e altri N" for those beyond. Empty when there is none.
std::string rowProblemsText(const std::vector<RowProblem>& kept, std::size_t count);

// A teacher's file of the working folder as read whole, up to `maxBytes` and cut back to its
// last whole line beyond them.
struct TeacherFile {
    bool found = false;                // there is a file
    std::optional<std::string> bytes;  // none when it could not be read
    bool cut = false;                  // longer than maxBytes
    std::string failure;               // why it could not be read, Italian, UTF-8
};
TeacherFile readTeacherFile(const std::filesystem::path& path, std::size_t maxBytes);

// What is wrong with the file as a whole, before the problems of its rows: it could not be
// read (`nothingRead` says what that loses: «nessun iscritto»), or was read only in part.
void addFileProblems(const TeacherFile& file, std::size_t maxBytes, std::string_view nothingRead,
                     RowProblems& problems);

}  // namespace zanto
