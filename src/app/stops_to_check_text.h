#pragma once

#include <string>

#include "log/save_report.h"

namespace zanto {

// One finisher to mend, in the operator's words (Windows-1252): «gara 2 (partenza 10:25:07),
// arrivo 4 (9.31): il pettorale 999 non è in elenco».
std::string stopToCheckText(const SaveReport::StopToCheck& stop);

}  // namespace zanto
