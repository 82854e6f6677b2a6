#pragma once

#include <string>
#include <string_view>

namespace zanto {

// A person's name as it compares, however it was typed: capitals, letters without their accents
// (precomposed or combining), blanks and apostrophes of every kind as one, an apostrophe after
// a final vowel taken for its accent («NICOLO'» is «Nicolò»). UTF-8 in, ASCII-mostly out; two
// names are the same name when their keys are equal.
std::string nameKey(std::string_view utf8);

}  // namespace zanto
