#pragma once

#include <cstddef>
#include <string_view>

namespace zanto::platform {

// Lines of an edit control's text counted from its end, as the log grows there: lines end at
// CR LF, and what follows the last CR LF (however short, even empty) is the last line.

// Where the line `fromEnd` lines before the end begins (1: the last line), found by walking back
// over those lines only; npos when the text has fewer lines.
template <typename Char>
std::size_t lineStartFromEnd(std::basic_string_view<Char> text, int fromEnd) {
    constexpr Char lineEnd[] = {Char('\r'), Char('\n')};
    const std::basic_string_view<Char> crlf(lineEnd, 2);
    std::size_t start = text.size() + 2;  // as if one more line began after the end
    for (int i = 0; i < fromEnd; ++i) {
        if (start == 0) {
            return std::basic_string_view<Char>::npos;
        }
        const std::size_t end = start - 2;  // where the line before `start` ends
        const std::size_t before = end >= 2 ? text.rfind(crlf, end - 2) : text.npos;
        start = before == text.npos ? 0 : before + 2;
    }
    return start;
}

// The characters [first, last) that `count` lines hold, the first of them `fromEnd` lines before
// the end, without the line end after the last of them. Empty (first == last == npos) unless
// 1 <= count <= fromEnd and the text has that many lines.
struct LineSpan {
    std::size_t first = std::string_view::npos;
    std::size_t last = std::string_view::npos;
    bool valid() const { return first != std::string_view::npos; }
};

template <typename Char>
LineSpan linesFromEnd(std::basic_string_view<Char> text, int fromEnd, int count) {
    if (count < 1 || count > fromEnd) {
        return {};
    }
    const std::size_t first = lineStartFromEnd(text, fromEnd);
    if (first == text.npos) {
        return {};
    }
    const int after = fromEnd - count;  // lines left after the span
    return {first, after == 0 ? text.size() : lineStartFromEnd(text, after) - 2};
}

}  // namespace zanto::platform
