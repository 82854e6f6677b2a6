#pragma once

#include <string>
#include <string_view>

namespace zanto::platform {

// Capital of a Windows-1252 character (accented small letters included); others unchanged.
unsigned char toUpper1252(unsigned char c);
std::string toUpper1252(std::string_view text);

// The Unicode character of a Windows-1252 byte. The five bytes 1252 leaves unassigned keep
// their C1 control code points, as the system's own conversion does.
char32_t unicodeOf1252(unsigned char c);
// Windows-1252 text as UTF-8.
std::string utf8From1252(std::string_view text);

}  // namespace zanto::platform
