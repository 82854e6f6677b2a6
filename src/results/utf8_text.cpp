/*
 * Walks UTF-8 text code point by code point and folds letters, so that names can be compared
 * without case or accents.
 */
#include "results/utf8_text.h"

#include "platform/windows1252.h"

namespace zanto {

char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    char32_t point = 0;
    const std::size_t length = platform::utf8Sequence(text, at, point);
    if (length == 0) {
        // One byte on, so a loop over broken text still ends.
        ++at;
        return 0xFFFD;
    }
    at += length;
    return point;
}

char32_t foldedLetter(char32_t c) {
    if (c >= 'A' && c <= 'Z') {
        return c + 32;
    }
    if (c >= 0x300 && c <= 0x36F) {
        return 0;
    }
    if (c >= 0xC0 && c <= 0xFF) {
        static constexpr std::string_view bases =
            "aaaaaaaceeeeiiiidnooooo*ouuuuyts"   // C0..DF
            "aaaaaaaceeeeiiiidnooooo/ouuuuyty";  // E0..FF
        // É is 0xC9, index 9, which gives 'e'.
        return static_cast<unsigned char>(bases[c - 0xC0]);
    }
    return c;
}

}  // namespace zanto
