/*
 * Brings names from saved files to one UTF-8 spelling. utf8OfSavedText() picks the encoding from
 * the leading bytes, or else from whether the bytes are valid UTF-8. cleanName() replaces or drops
 * control characters and hands the rest to composedLatin(), which splits letters from their marks,
 * puts the marks in order and joins them again. Both directions rest on the one table
 * latinCompositions: composition() searches it as it stands, decompose() searches a copy sorted by
 * the composed letter.
 */
#include "results/name_text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/windows1252.h"

namespace zanto {

namespace {

struct LatinComposition {
    char32_t base;
    char32_t mark;
    char32_t composed;
};
#include "results/latin_compositions.inc"

constexpr char32_t firstMark = 0x0300;
constexpr char32_t replacement = 0xFFFD;

// Zero means a character that starts a new letter. Characters outside the table get zero too, so
// composedLatin() neither reorders them nor joins them to a letter.
unsigned combiningClass(char32_t c) {
    return c >= firstMark && c < firstMark + std::size(combiningClasses)
               ? combiningClasses[c - firstMark]
               : 0;
}

// The composed letter of base and mark, or 0.
char32_t composition(char32_t base, char32_t mark) {
    const auto* end = std::end(latinCompositions);
    // The binary search needs the table sorted by base and then by mark; an entry out of order
    // could be missed.
    const auto* found =
        std::lower_bound(std::begin(latinCompositions), end, LatinComposition{base, mark, 0},
                         [](const LatinComposition& a, const LatinComposition& b) {
                             return a.base != b.base ? a.base < b.base : a.mark < b.mark;
                         });
    return found != end && found->base == base && found->mark == mark ? found->composed : 0;
}

// The compositions by the letter they make, for the way back.
const std::vector<LatinComposition>& compositionsByLetter() {
    static const std::vector<LatinComposition> sorted = [] {
        std::vector<LatinComposition> pairs(std::begin(latinCompositions),
                                            std::end(latinCompositions));
        std::sort(pairs.begin(), pairs.end(),
                  [](const auto& a, const auto& b) { return a.composed < b.composed; });
        return pairs;
    }();
    return sorted;
}

void decompose(char32_t c, std::vector<char32_t>& out) {
    const auto& pairs = compositionsByLetter();
    const auto found =
        std::lower_bound(pairs.begin(), pairs.end(), c,
                         [](const auto& pair, char32_t letter) { return pair.composed < letter; });
    if (found != pairs.end() && found->composed == c) {
        // The base may itself be a composed letter, so it is split first and its own marks come
        // out before this one.
        decompose(found->base, out);
        out.push_back(found->mark);
        return;
    }
    out.push_back(c);
}

// The code points of well-formed UTF-8.
std::vector<char32_t> codePoints(std::string_view utf8) {
    std::vector<char32_t> points;
    char32_t point = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = platform::utf8Sequence(utf8, at, point);
        // A byte that starts no valid sequence counts as one U+FFFD, and the walk moves on by a
        // single byte so that it cannot stall.
        points.push_back(length == 0 ? replacement : point);
        at += length == 0 ? 1 : length;
    }
    return points;
}

std::string utf8FromUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    const auto unit = [&](std::size_t at) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[at]);
        const auto b = static_cast<unsigned char>(bytes[at + 1]);
        return bigEndian ? (a << 8) | b : (b << 8) | a;
    };
    // Two bytes make a unit; an odd byte at the end is left out.
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        char32_t c = unit(at);
        if (c >= 0xD800 && c <= 0xDBFF && at + 3 < bytes.size()) {
            const char32_t low = unit(at + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600. Without a matching low half nothing is skipped, and the lone unit
                // becomes U+FFFD below.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
            }
        }
        platform::appendUtf8(out, c >= 0xD800 && c <= 0xDFFF ? replacement : c);
    }
    return out;
}

}  // namespace

std::string utf8OfSavedText(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        return utf8FromUtf16(bytes.substr(2), bytes.front() == '\xFE');
    }
    // The mark is removed even when the rest turns out not to be UTF-8 and is read as Windows-1252
    // below.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
        if (platform::isUtf8(bytes)) {
            return std::string(bytes);
        }
    }
    // An Italian spreadsheet saves "CSV" in Windows-1252: any byte that is not UTF-8 says so.
    return platform::isUtf8(bytes) ? std::string(bytes) : platform::utf8From1252(bytes);
}

std::string composedLatin(std::string_view utf8) {
    // Plain ASCII has neither marks nor letters that decompose: most names are that.
    if (std::all_of(utf8.begin(), utf8.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return std::string(utf8);
    }
    // Canonical decomposition, marks in their canonical order, then composition.
    std::vector<char32_t> points;
    for (const char32_t c : codePoints(utf8)) {
        decompose(c, points);
    }
    for (std::size_t at = 0; at < points.size();) {
        std::size_t end = at;
        while (end < points.size() && combiningClass(points[end]) != 0) {
            ++end;
        }
        // A dot below (class 220) moves before an acute (230). The sort must be stable, because
        // marks of equal class keep the order they were typed in.
        std::stable_sort(
            points.begin() + static_cast<std::ptrdiff_t>(at),
            points.begin() + static_cast<std::ptrdiff_t>(end),
            [](char32_t a, char32_t b) { return combiningClass(a) < combiningClass(b); });
        at = end == at ? at + 1 : end;
    }
    std::vector<char32_t> composed;
    std::size_t starter = SIZE_MAX;
    unsigned lastClass = 0;
    for (const char32_t c : points) {
        const unsigned cls = combiningClass(c);
        if (starter != SIZE_MAX) {
            const bool adjacent = composed.size() - 1 == starter;
            // A mark can reach past kept marks only if the last of them has a lower class: after a
            // kept 220 a 230 may still join the letter, after a kept 230 another 230 may not. A
            // joined mark is not kept, so the next one still counts as adjacent.
            const bool blocked = !adjacent && (lastClass == 0 || lastClass >= cls);
            if (const char32_t both = blocked || cls == 0 ? 0 : composition(composed[starter], c)) {
                composed[starter] = both;
                continue;
            }
        }
        if (cls == 0) {
            starter = composed.size();
        }
        lastClass = cls;
        composed.push_back(c);
    }
    std::string out;
    out.reserve(utf8.size());
    for (const char32_t c : composed) {
        platform::appendUtf8(out, c);
    }
    return out;
}

std::string cleanName(std::string_view utf8, bool& dropped) {
    dropped = false;
    std::string kept;
    kept.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        const auto byte = static_cast<unsigned char>(utf8[at]);
        if (byte == '\r' && at + 1 < utf8.size() && utf8[at + 1] == '\n') {
            continue;  // one blank for CR LF
        }
        if (byte == '\t' || byte == '\r' || byte == '\n') {
            kept += ' ';
        } else if (byte < 0x20 || byte == 0x7F) {
            dropped = true;
        } else if (byte == 0xC2 && at + 1 < utf8.size() &&
                   static_cast<unsigned char>(utf8[at + 1]) < 0xA0) {
            // In well-formed text 0xC2 leads a two-byte character: C2 85 is the control U+0085 and
            // goes, C2 A0 is the no-break space and stays.
            dropped = true;  // U+0080..U+009F
            ++at;
        } else {
            kept += utf8[at];
        }
    }
    // Composed last, so that an accent parted from its letter by a dropped control character still
    // joins it.
    return composedLatin(kept);
}

}  // namespace zanto
