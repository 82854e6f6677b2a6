#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/command_line.h"

namespace zanto {

// What the program does without a window: the help, the version, an export, or a word on a
// mistaken command line. The exit status, or nothing when the timer's window is to open.
std::optional<int> runConsoleAction(const CommandLine& command, std::FILE* out, std::FILE* err);

// Writes every race of the archive as CSV (byte-order mark, header, a row per finisher) and
// says on `err` how many rows and how many lines it could not read. 0 when the archive was read.
int exportResults(const std::filesystem::path& archive, CsvFormat format, std::FILE* out,
                  std::FILE* err);

// Writes the rankings of `day` (empty: the archive's latest day) beside the archive, from the
// start list of its folder, and prints the files' paths on `out`. 0 when both were written.
int writeRankings(const std::filesystem::path& archive, const std::string& day, std::FILE* out,
                  std::FILE* err);

// Reads the start list of `folder` and prints what it understood: runners per category, sex and
// class, and every problem with its line. 0 when there was a list without problems.
int reportStartList(const std::filesystem::path& folder, std::FILE* out);

}  // namespace zanto
