/*
 * Converts text between Windows-1252, UTF-16 and UTF-8, and capitalises 1252 text. The character
 * conversions share one table for 0x80..0x9F; outside that block a byte's value is its code point.
 * The whole-text functions loop over the single-character ones, with appendUtf8 as the encoder and
 * utf8Sequence as the validating decoder. No state is kept between calls, and input that cannot be
 * converted shows up as 0, false or "?" in the result.
 */
#include "platform/windows1252.h"

#include <array>

namespace zanto::platform {

namespace {

// 0x80..0x9F, the block where 1252 differs from Latin-1.
constexpr std::array<char16_t, 32> highBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

}  // namespace

unsigned char toUpper1252(unsigned char c) {
    if (c >= 'a' && c <= 'z') {
        return static_cast<unsigned char>(c - 32);
    }
    // Latin-1 small letters, except the sharp s (0xDF) and the division sign (0xF7).
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
        return static_cast<unsigned char>(c - 32);
    }
    // These pairs do not lie 32 apart: 0x9A to 0x8A is 16, and 0xFF minus 32 would give 0xDF, the
    // sharp s.
    switch (c) {
        case 0x9A:
            return 0x8A;  // s caron
        case 0x9C:
            return 0x8C;  // oe
        case 0x9E:
            return 0x8E;  // z caron
        case 0xFF:
            return 0x9F;  // y diaeresis
        default:
            return c;
    }
}

std::string toUpper1252(std::string_view text) {
    std::string upper(text);
    for (auto& c : upper) {
        c = static_cast<char>(toUpper1252(static_cast<unsigned char>(c)));
    }
    return upper;
}

char16_t unicodeOf1252(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F) {
        return highBlock[c - 0x80];
    }
    return static_cast<char16_t>(c);
}

// Searches the table backwards: U+20AC sits at index 0 and gives 0x80. U+0080 is not in the table
// and gives 0. U+0000 also gives 0, so a caller has to tell that case from a failure itself.
unsigned char byte1252Of(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<unsigned char>(c);
    }
    for (std::size_t i = 0; i < highBlock.size(); ++i) {
        if (highBlock[i] == c) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return 0;
}

std::u16string utf16From1252(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char c : text) {
        out.push_back(unicodeOf1252(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string utf8From1252(std::string_view text) {
    std::string out;
    // Only a lower bound, since a byte from 0x80 up becomes two or three.
    out.reserve(text.size());
    for (const char byte : text) {
        appendUtf8(out, unicodeOf1252(static_cast<unsigned char>(byte)));
    }
    return out;
}

std::filesystem::path pathFrom1252(std::string_view name) {
#ifdef _WIN32
    return std::filesystem::path(utf16From1252(name));
#else
    return std::filesystem::path(name);
#endif
}

// The caller must pass a valid code point, as nothing is checked here. U+20AC takes the three-byte
// branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// `at` must lie inside `bytes`, because the lead byte is read before any length check. `point` may
// hold a partial value after a return of 0.
std::size_t utf8Sequence(std::string_view bytes, std::size_t at, char32_t& point) {
    // Where plain char is signed, 0xC3 would be negative and fail the range tests below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        point = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (at + length > bytes.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
        point = (point << 6) | (byte(at + i) & 0x3F);
    }
    // The minimum rejects overlong forms: E0 80 AF decodes to 0x2F, below 0x800. F4 90 80 80 gives
    // 0x110000, past the last code point.
    if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
        return 0;
    }
    return length;
}

bool isUtf8(std::string_view bytes) {
    char32_t point = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = utf8Sequence(bytes, at, point);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

std::string text1252FromUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char32_t point = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8Sequence(text, at, point);
        if (length == 0) {
            out += '?';
            ++at;
            continue;
        }
        at += length;
        // Without the range test the cast would drop high bits, and U+120AC would pass for U+20AC.
        const unsigned char byte = point <= 0xFFFF ? byte1252Of(static_cast<char16_t>(point)) : 0;
        out += byte != 0 || point == 0 ? static_cast<char>(byte) : '?';
    }
    return out;
}

}  // namespace zanto::platform
