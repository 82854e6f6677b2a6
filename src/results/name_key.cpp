/*
 * Turns a name into one comparison key in a single pass over its UTF-8 text. nameKey() decodes one
 * character at a time, uses the helpers above it to tell blanks, combining marks, apostrophes and
 * letters apart, and appends plain capitals to the key. Two pieces of state carry over from one
 * character to the next: the key itself, whose last two bytes decide about a final apostrophe, and
 * a flag for a blank not yet written. Characters with no rule here are copied unchanged.
 */
#include "results/name_key.h"

#include <cstddef>

#include "platform/windows1252.h"

namespace zanto {

namespace {

// Base letters of U+00C0..U+017F; '*' keeps the character, '2' stands for two letters.
constexpr std::string_view latinBases =
    "AAAAAA2CEEEEIIIIDNOOOOO*OUUUUY22"   // U+00C0..U+00DF (Æ, Þ, ß)
    "AAAAAA2CEEEEIIIIDNOOOOO*OUUUUY2Y"   // U+00E0..U+00FF (æ, þ)
    "AAAAAACCCCCCCCDDDDEEEEEEEEEEGGGG"   // U+0100..U+011F
    "GGGGHHHHIIIIIIIIII22JJKKKLLLLLLL"   // U+0120..U+013F (Ĳ ĳ)
    "LLLNNNNNNNNNOOOOOO22RRRRRRSSSSSS"   // U+0140..U+015F (Œ œ)
    "SSTTTTTTUUUUUUUUUUUUWWYYYZZZZZZS";  // U+0160..U+017F

// Valid only for the points latinBases marks with '2': the default answers OE for anything else,
// so a new '2' in the table needs its own case here.
std::string_view twoLetters(char32_t point) {
    switch (point) {
        case 0xC6:
        case 0xE6:
            return "AE";
        case 0xDE:
        case 0xFE:
            return "TH";
        case 0xDF:
            return "SS";
        case 0x132:
        case 0x133:
            return "IJ";
        default:
            return "OE";  // Œ œ
    }
}

bool isCombiningMark(char32_t point) {
    return (point >= 0x300 && point <= 0x36F) || (point >= 0x1AB0 && point <= 0x1AFF) ||
           (point >= 0x1DC0 && point <= 0x1DFF) || (point >= 0x20D0 && point <= 0x20FF);
}

bool isApostrophe(char32_t point) {
    return point == '\'' || point == '`' || point == 0xB4 || point == 0x2018 || point == 0x2019 ||
           point == 0x2032;
}

bool isBlank(char32_t point) {
    return point == ' ' || point == '\t' || point == 0xA0 || point == 0x202F;
}

bool isVowel(char c) {
    return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}

// Romanian's comma letters and the few Latin letters beyond U+017F a school list may hold.
char latinBaseBeyond(char32_t point) {
    switch (point) {
        case 0x218:
        case 0x219:
            return 'S';
        case 0x21A:
        case 0x21B:
            return 'T';
        case 0x1CD:
        case 0x1CE:
            return 'A';
        case 0x1CF:
        case 0x1D0:
            return 'I';
        case 0x1D1:
        case 0x1D2:
            return 'O';
        case 0x1D3:
        case 0x1D4:
            return 'U';
        default:
            return 0;
    }
}

}  // namespace

// «D'Angelò Nicolo'» becomes «D'ANGELO NICOLO»: an apostrophe is judged only where a word ends, so
// the one inside the surname stays while the one after the last vowel goes.
std::string nameKey(std::string_view utf8) {
    std::string key;
    bool blankPending = false;
    const auto endWord = [&key] {
        // «NICOLO'»: the apostrophe Italian keyboards type for a final accent.
        if (key.size() >= 2 && key.back() == '\'' && isVowel(key[key.size() - 2])) {
            key.pop_back();
        }
    };
    char32_t point = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = platform::utf8Sequence(utf8, at, point);
        if (length == 0) {
            // Not UTF-8: the byte as the timer's own code page has it.
            point = platform::unicodeOf1252(static_cast<unsigned char>(utf8[at]));
            ++at;
        } else {
            at += length;
        }
        if (isBlank(point)) {
            endWord();
            // Only noted here and written before the next character that is kept, so leading and
            // trailing blanks vanish and a run of them gives one space.
            blankPending = !key.empty();
            continue;
        }
        if (isCombiningMark(point)) {
            continue;
        }
        if (blankPending) {
            key += ' ';
            blankPending = false;
        }
        if (isApostrophe(point)) {
            key += '\'';
        } else if (point >= 'a' && point <= 'z') {
            key += static_cast<char>(point - 'a' + 'A');
        } else if (point < 0x80) {
            key += static_cast<char>(point);
        } else if (point >= 0xC0 && point <= 0x17F) {
            // The table is indexed from U+00C0: é is U+00E9, index 0x29 (41), the tenth letter of
            // the second row, which is E.
            const char base = latinBases[point - 0xC0];
            if (base == '2') {
                key += twoLetters(point);
            } else if (base == '*') {
                platform::appendUtf8(key, point);
            } else {
                key += base;
            }
        } else if (const char base = latinBaseBeyond(point); base != 0) {
            key += base;
        } else {
            platform::appendUtf8(key, point);
        }
    }
    // The last word may have no blank after it to trigger this check.
    endWord();
    return key;
}

}  // namespace zanto
