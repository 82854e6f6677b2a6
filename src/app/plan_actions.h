#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "app/command_line.h"
#include "platform/native/clock.h"

namespace zanto {

// zanto --batterie: the heats of the start list of `folder` into programma.csv and the start
// sheets of `now`'s day, with the seed of the draw printed (`command.seed`, else one from the
// clock). 0 when both were written.
int drawHeatsCommand(const std::filesystem::path& folder, const CommandLine& command,
                     const platform::LocalTime& now, std::FILE* out, std::FILE* err);

// zanto --finale CATEGORIA: the final (or the semifinals) of the category from the races of
// `command.day` (empty: `now`'s day) in zanto.dat, added to programma.csv and the start sheets.
int drawFinalCommand(const std::filesystem::path& folder, const CommandLine& command,
                     const platform::LocalTime& now, std::FILE* out, std::FILE* err);

// zanto --programma: programma.csv of `folder` as the program reads it, every race with its
// round, category, title and runners, then every problem with its line. 0 when there was a plan
// without problems.
int reportPlan(const std::filesystem::path& folder, std::FILE* out);

// A seed for a draw from the wall clock, 1 to 999999: short enough to be written down.
std::uint64_t seedFromClock(const platform::LocalTime& now);

}  // namespace zanto
