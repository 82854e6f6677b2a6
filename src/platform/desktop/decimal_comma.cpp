/*
 * One pass over a copy swaps qualifying points in place, so the length never changes.
 */
#include "platform/desktop/decimal_comma.h"

namespace zanto::platform::desktop {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string withDecimalCommas(std::string_view text) {
    std::string spoken(text);
    // Both neighbours must exist; i + 1 < size, unlike size - 1, cannot wrap on empty text.
    for (std::size_t i = 1; i + 1 < spoken.size(); ++i) {
        if (spoken[i] == '.' && isDigit(spoken[i - 1]) && isDigit(spoken[i + 1])) {
            spoken[i] = ',';
        }
    }
    return spoken;
}

}  // namespace zanto::platform::desktop
