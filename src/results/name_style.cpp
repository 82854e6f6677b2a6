#include "results/name_style.h"

#include <algorithm>

#include "platform/windows1252.h"
#include "results/utf8_text.h"

namespace zanto {

namespace {

constexpr std::size_t shortestHiddenSurname = 2;
// A surname this short is hidden only as a word of its own (DE, LI in CADETTE, FINALI); a
// longer one wherever it stands, glued to anything.
constexpr std::size_t shortestGluedSurname = 4;

// The start list's texts are UTF-8 already, as the outputs write them.
const std::string& utf8OfList(const std::string& text) {
    return text;
}

bool isBlank(char32_t c) {
    return c == ' ' || c == '\t';
}

char32_t folded(char32_t c) {
    return foldedLetter(c);
}

bool isLetter(char32_t foldedChar) {
    return (foldedChar >= 'a' && foldedChar <= 'z') ||
           (foldedChar >= 0xC0 && foldedChar != 0xD7 && foldedChar != 0xF7 && foldedChar != 0xFFFD);
}

// A text folded for comparison, each folded character with the bytes of the text it came from
// (an accent written apart belongs to the letter before it).
struct FoldedText {
    std::u32string chars;
    std::vector<std::pair<std::size_t, std::size_t>> spans;
};

FoldedText foldedText(std::string_view utf8) {
    FoldedText out;
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::size_t begin = at;
        const char32_t c = folded(nextCodePoint(utf8, at));
        if (c == 0) {
            if (!out.spans.empty()) {
                out.spans.back().second = at;
            }
            continue;
        }
        out.chars += c;
        out.spans.emplace_back(begin, at);
    }
    return out;
}

std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && isBlank(static_cast<unsigned char>(text[at]))) {
            ++at;
        }
        const std::size_t begin = at;
        while (at < text.size() && !isBlank(static_cast<unsigned char>(text[at]))) {
            ++at;
        }
        if (at > begin) {
            words.push_back(text.substr(begin, at - begin));
        }
    }
    return words;
}

std::size_t letterCount(const std::u32string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), isLetter));
}

// The word's first letter and a full stop, «R.»; a word without letters (a time, a sign) as it
// is: it cannot be a name.
std::string initialOf(std::string_view word) {
    const FoldedText text = foldedText(word);
    for (std::size_t i = 0; i < text.chars.size(); ++i) {
        if (isLetter(text.chars[i])) {
            const auto [begin, end] = text.spans[i];
            return std::string(word.substr(begin, end - begin)) + ".";
        }
    }
    return std::string(word);
}

std::string initialsOf(std::string_view utf8) {
    std::string out;
    for (const std::string_view word : wordsOf(utf8)) {
        out += (out.empty() ? "" : " ") + initialOf(word);
    }
    return out;
}

}  // namespace

NameStyle NameStyle::full() {
    return NameStyle();
}

NameStyle NameStyle::reserved(const StartList& list) {
    NameStyle style;
    style.list_ = &list;
    const auto hide = [&style](std::string_view utf8) {
        std::u32string whole = foldedText(utf8).chars;
        if (letterCount(whole) >= shortestHiddenSurname) {
            style.surnames_[whole.front()].push_back(std::move(whole));
        }
    };
    for (const Entrant& entrant : list.entrants()) {
        const std::string surname = utf8OfList(entrant.surname);
        const std::string name = utf8OfList(entrant.name);
        // A whole name in one column: any of its words may be the surname.
        const bool oneColumn = surname.empty() || name.empty();
        const std::string& family = oneColumn ? (surname.empty() ? name : surname) : surname;
        hide(family);
        for (const std::string_view word : wordsOf(family)) {
            hide(word);
        }
    }
    // Longest first, so that «DE LUCA» is cut whole before «LUCA» alone.
    for (auto& [first, surnames] : style.surnames_) {
        std::sort(surnames.begin(), surnames.end(),
                  [](const std::u32string& a, const std::u32string& b) {
                      return a.size() != b.size() ? a.size() > b.size() : a < b;
                  });
        surnames.erase(std::unique(surnames.begin(), surnames.end()), surnames.end());
    }
    return style;
}

std::string NameStyle::scrubbed(std::string utf8) const {
    if (surnames_.empty()) {
        return utf8;
    }
    const FoldedText text = foldedText(utf8);
    std::string out;
    std::size_t copied = 0;
    for (std::size_t i = 0; i < text.chars.size();) {
        const auto starting = surnames_.find(text.chars[i]);
        if (starting == surnames_.end()) {
            ++i;
            continue;
        }
        const std::vector<std::u32string>& candidates = starting->second;
        const auto found =
            std::find_if(candidates.begin(), candidates.end(), [&](const std::u32string& surname) {
                if (text.chars.compare(i, surname.size(), surname) != 0) {
                    return false;
                }
                const std::size_t after = i + surname.size();
                return letterCount(surname) >= shortestGluedSurname ||
                       ((i == 0 || !isLetter(text.chars[i - 1])) &&
                        (after == text.chars.size() || !isLetter(text.chars[after])));
            });
        if (found == candidates.end()) {
            ++i;
            continue;
        }
        const std::size_t last = i + found->size() - 1;
        out.append(utf8, copied, text.spans[i].first - copied);
        out += initialOf(std::string_view(utf8).substr(
            text.spans[i].first, text.spans[last].second - text.spans[i].first));
        copied = text.spans[last].second;
        i = last + 1;
    }
    out.append(utf8, copied);
    return out;
}

ShownText NameStyle::entrant(const Entrant& entrant) const {
    const std::string surname = utf8OfList(entrant.surname);
    const std::string name = utf8OfList(entrant.name);
    if (!isReserved()) {
        return ShownText(name + (name.empty() || surname.empty() ? "" : " ") + surname);
    }
    const std::vector<std::string_view> family = wordsOf(surname);
    if (family.empty() || wordsOf(name).empty()) {
        // The whole name in one column (or one of them only blanks).
        return ShownText(initialsOf(surname + " " + name));
    }
    // The first name stays, unless it is someone's surname too.
    return ShownText(scrubbed(name) + " " + initialOf(family.front()));
}

ShownText NameStyle::typed(std::string_view text1252) const {
    const std::string utf8 = platform::utf8From1252(text1252);
    if (!isReserved()) {
        return ShownText(utf8);
    }
    if (const Entrant* named = list_->findByName(text1252)) {
        return entrant(*named);
    }
    return ShownText(initialsOf(utf8));
}

ShownText NameStyle::runner(const Runner& runner) const {
    switch (runner.kind) {
        case Runner::Kind::entrant:
            return entrant(*runner.entrant);
        case Runner::Kind::text:
            return typed(runner.text);
        case Runner::Kind::unknownBib:
        case Runner::Kind::none:
            break;
    }
    return {};
}

ShownText NameStyle::text(std::string_view text1252) const {
    return ShownText(scrubbed(platform::utf8From1252(text1252)));
}

ShownText NameStyle::listText(const std::string& listText) const {
    return ShownText(scrubbed(utf8OfList(listText)));
}

}  // namespace zanto
