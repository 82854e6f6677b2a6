#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zanto {

// The next code point of a UTF-8 text, or U+FFFD for a byte that does not start a whole,
// shortest, valid sequence (one byte is then consumed).
char32_t nextCodePoint(std::string_view text, std::size_t& at);

// A letter without its case and accent, as names are compared: A-Z and the Latin-1 letters to
// their small base letter, a combining accent to 0, anything else as it is.
char32_t foldedLetter(char32_t c);

}  // namespace zanto
