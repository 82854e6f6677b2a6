#include "platform/windows1252.h"

namespace zanto::platform {

unsigned char toUpper1252(unsigned char c) {
    if (c >= 'a' && c <= 'z') {
        return static_cast<unsigned char>(c - 32);
    }
    // Latin-1 small letters, except the sharp s (0xDF) and the division sign (0xF7).
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
        return static_cast<unsigned char>(c - 32);
    }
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

}  // namespace zanto::platform
