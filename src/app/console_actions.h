#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/command_line.h"

namespace zanto {

// What the program does without a window: the help, the version, an export, or a word on a
// mistaken command line. The exit status, or nothing when the timer's window is to open.
std::optional<int> runConsoleAction(const CommandLine& command, std::FILE* out, std::FILE* err);

// Writes every race of the archive as CSV (byte-order mark, header, a row per finisher) and
// says on `err` how many rows and how many lines it could not read. 0 when the archive was read.
int exportResults(const std::filesystem::path& archive, CsvFormat format, std::FILE* out,
                  std::FILE* err);

}  // namespace zanto
