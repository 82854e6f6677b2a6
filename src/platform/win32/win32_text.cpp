#include "platform/win32/win32_text.h"

#include <array>

namespace zanto::platform::win32 {

namespace {

// 0x80 to 0x9F; the rest of 1252 is Latin-1. The five holes of the code page keep their C1
// code points, as the system's own table does.
constexpr std::array<wchar_t, 32> upperControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

wchar_t toWideChar(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F) {
        return upperControlRange[c - 0x80];
    }
    return static_cast<wchar_t>(c);
}

unsigned char toByte1252(wchar_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<unsigned char>(c);
    }
    for (std::size_t i = 0; i < upperControlRange.size(); ++i) {
        if (upperControlRange[i] == c) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return 0;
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
        narrow.push_back(byte != 0 || c == 0 ? static_cast<char>(byte) : '?');
    }
    return narrow;
}

}  // namespace zanto::platform::win32
