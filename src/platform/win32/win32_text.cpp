/*
 * Converts between Windows-1252 bytes and UTF-16, character by character. toWide keeps the length,
 * while fromWide may shorten a text, since a surrogate pair becomes one '?'.
 */
#include "platform/win32/win32_text.h"

#include "platform/windows1252.h"

namespace zanto::platform::win32 {

wchar_t toWideChar(unsigned char c) {
    return static_cast<wchar_t>(unicodeOf1252(c));
}

unsigned char toByte1252(wchar_t c) {
    return byte1252Of(static_cast<char16_t>(c));
}

std::wstring toWide(std::string_view text1252) {
    std::wstring wide;
    wide.reserve(text1252.size());
    for (char c : text1252) {
        wide.push_back(toWideChar(static_cast<unsigned char>(c)));
    }
    return wide;
}

std::string fromWide(std::wstring_view text) {
    std::string narrow;
    narrow.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            ++i;  // a pair of surrogates is one character
            narrow.push_back('?');
            continue;
        }
        const unsigned char byte = toByte1252(c);
        // A byte of 0 means that 1252 has no such character, unless the character itself is NUL,
        // which is kept. U+03A9 becomes '?'.
        narrow.push_back(byte != 0 || c == 0 ? static_cast<char>(byte) : '?');
    }
    return narrow;
}

}  // namespace zanto::platform::win32
