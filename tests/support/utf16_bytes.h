#pragma once

#include <string>
#include <string_view>

namespace zanto::testing {

// Text as Excel's "Testo Unicode" saves it: UTF-16, little-endian, with its mark.
inline std::string utf16le(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

}  // namespace zanto::testing
