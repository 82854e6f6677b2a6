#pragma once

#include <string>
#include <string_view>

namespace zanto::platform::desktop {

// The text as an Italian reads it aloud: a point between two digits is a decimal point and
// becomes the decimal comma, so that "8.47" is spoken «otto virgola quarantasette» rather than
// «otto punto quarantasette». Every other character is left as it is (Windows-1252 in, out).
std::string withDecimalCommas(std::string_view text);

}  // namespace zanto::platform::desktop
