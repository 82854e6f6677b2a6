/*
 * Shifts codes in a copy of the text; '0' (48) becomes 224. The unsigned cast keeps codes above
 * 127 from turning negative.
 */
#include "led/segment_digits.h"

namespace zanto {

std::string toSegmentDigits(std::string_view text) {
    std::string result(text);
    for (char& character : result) {
        const auto code = static_cast<unsigned char>(character);
        if (code >= 46 && code <= 57) {
            character = static_cast<char>(code + 176);
        }
    }
    return result;
}

}  // namespace zanto
