#pragma once

#include <string>
#include <string_view>

namespace zanto {

// The heading of titolo.txt (1252) as every sheet opens with it: its first line as the title,
// the others under it. Nothing for an empty heading.
std::string headingHtml(std::string_view heading);

// "2003-03-14" as a sheet writes it, "14/03/2003".
std::string sheetDayText(const std::string& date);

}  // namespace zanto
