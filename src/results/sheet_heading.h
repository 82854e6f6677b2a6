#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zanto {

// The lines of titolo.txt's heading (1252) that are not empty.
std::vector<std::string> headingLines(std::string_view heading);

// The heading of titolo.txt (1252) as every sheet opens with it: its first line as the title,
// the others under it. Nothing for an empty heading.
std::string headingHtml(std::string_view heading);

// "2003-03-14" as a sheet writes it, "14/03/2003".
std::string sheetDayText(const std::string& date);

}  // namespace zanto
