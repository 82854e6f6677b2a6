#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zanto {

// The log's text cut at its CR LF line ends; the last piece is what follows the last line end.
std::vector<std::string> logLines(std::string_view text);
std::string joinLogLines(const std::vector<std::string>& lines);

}  // namespace zanto
