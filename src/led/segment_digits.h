#pragma once

#include <string>
#include <string_view>

namespace zanto {

// The clock panel's digits: ".", "/" and "0" to "9" (codes 46 to 57) become the segment-style
// glyphs 176 codes higher (222 to 233); every other character, the colon too, stays.
std::string toSegmentDigits(std::string_view text);

}  // namespace zanto
