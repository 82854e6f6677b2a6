#pragma once

#include <string>
#include <string_view>

namespace zanto::platform {

// Capital of a Windows-1252 character (accented small letters included); others unchanged.
unsigned char toUpper1252(unsigned char c);
std::string toUpper1252(std::string_view text);

}  // namespace zanto::platform
