#pragma once

#include <string>

#include "log/save_report.h"

namespace zanto {

// What a save left undone, in the operator's words (Windows-1252, CR LF between lines): which
// file could not be written and why, which lines of the log gave no finisher, and which
// finishers of the saved races the rankings leave out. Empty for a report with nothing in it.
std::string saveReportText(const SaveReport& report, const std::string& archiveName);

// How the teacher gets the files made from zanto.dat made again on this platform, after a mend
// (Windows-1252): the next start does it; on Linux also "zanto --classifica" in a terminal, on
// Windows the Start menu's program or the program's own file.
std::string remakeAdvice();

// One such line: «riga 3: «STOP  2]    13.1» (il tempo non è scritto come ...)», Windows-1252.
std::string damagedLineText(const DamagedLine& line);

// The same for standard error, where no one may be there to answer a box: UTF-8, LF line ends.
std::string saveReportForConsole(const SaveReport& report, const std::string& archiveName);

}  // namespace zanto
