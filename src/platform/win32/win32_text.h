#pragma once

#include <string>
#include <string_view>

namespace zanto::platform::win32 {

// The timer keeps its texts in Windows-1252; the system's wide calls want UTF-16. These are the
// only crossings, made the same on every system code page.

std::wstring toWide(std::string_view text1252);
// Characters 1252 lacks become '?'.
std::string fromWide(std::wstring_view text);

wchar_t toWideChar(unsigned char c);
// 0 when 1252 has no such character.
unsigned char toByte1252(wchar_t c);

}  // namespace zanto::platform::win32
