#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zanto::platform {

// Capital of a Windows-1252 character (accented small letters included); others unchanged.
unsigned char toUpper1252(unsigned char c);
std::string toUpper1252(std::string_view text);

// The Unicode character a Windows-1252 byte stands for. The five unassigned bytes keep their C1
// control code points, as the system's own conversion does, so they survive a round trip.
char16_t unicodeOf1252(unsigned char c);
// The 1252 byte of a Unicode character, or 0 when 1252 has no such character.
unsigned char byte1252Of(char16_t c);
// A 1252 text in UTF-16, character for character (line ends untouched).
std::u16string utf16From1252(std::string_view text);
// A file name the timer holds in 1252. Windows names files in UTF-16, so there the name's own
// characters are meant whatever the system's code page; elsewhere names are the bytes as they are.
std::filesystem::path pathFrom1252(std::string_view name);
// Windows-1252 text as UTF-8.
std::string utf8From1252(std::string_view text);
// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool isUtf8(std::string_view bytes);
// The length of the well-formed UTF-8 sequence at `at` and its code point, or 0 when there is
// none there (a stray byte, an overlong form, a surrogate).
std::size_t utf8Sequence(std::string_view bytes, std::size_t at, char32_t& point);
// One code point, as UTF-8.
void appendUtf8(std::string& out, char32_t point);
// Well-formed UTF-8 text in Windows-1252; a character 1252 does not have becomes "?".
std::string text1252FromUtf8(std::string_view text);

}  // namespace zanto::platform
