/*
 * Escapes UTF-8 text for HTML or JSON and shortens runners' names for the private pages. escaped
 * decodes one code point at a time with nextCodePoint, which replaces malformed bytes, and hands
 * each to appendHtml or appendJson, so both contexts see valid characters alone. privateName
 * stands apart: it works on Windows-1252 bytes, before any conversion to UTF-8.
 */
#include "web/web_text.h"

#include <cstdint>
#include <vector>

#include "platform/windows1252.h"

namespace zanto::web {

namespace {

// The next code point of a UTF-8 text, or U+FFFD for a byte that does not start a whole,
// shortest, valid sequence (one byte is then consumed).
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    // `at` must be inside the text on entry and moves on by at least one byte, which is what ends
    // the loop in escaped. For C3 A8 the lead gives 3, and 3 * 64 + 0x28 is 0xE8, "è".
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    // C0 and C1 are left out because they could only start overlong two-byte forms; the overlong
    // test further down therefore needs lengths 3 and 4 alone.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        ++at;
        return 0xFFFD;
    }
    if (at + length > text.size()) {
        ++at;
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        // Just the lead byte is given up here. The byte that broke the sequence is read again as a
        // start of its own, so a "<" after a cut sequence is still escaped.
        if ((next & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        value = (value << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++at;
        return 0xFFFD;
    }
    at += length;
    return value;
}

void appendHex4(std::string& out, unsigned value) {
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += digits[(value >> shift) & 0xF];
    }
}

void appendHtml(std::string& out, char32_t c) {
    switch (c) {
        case '&':
            out += "&amp;";
            return;
        case '<':
            out += "&lt;";
            return;
        case '>':
            out += "&gt;";
            return;
        case '"':
            out += "&quot;";
            return;
        case '\'':
            out += "&#39;";
            return;
        default:
            break;
    }
    // Control characters other than the line ends have no place in a page.
    if ((c < 0x20 && c != '\n' && c != '\r' && c != '\t') || c == 0x7F) {
        platform::appendUtf8(out, 0xFFFD);
        return;
    }
    platform::appendUtf8(out, c);
}

// The quote and the backslash must be escaped or they would end or change the string around them;
// the line ends and the tab get their short forms, the other control characters the four-digit
// one.
void appendJson(std::string& out, char32_t c) {
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    // <, > and & as escapes too: the data is also read inside a page's <script> element,
    // where "</script>" or "<!--" would end or change it. U+2028 and U+2029 end lines in
    // older JavaScript.
    if (c < 0x20 || c == '<' || c == '>' || c == '&' || c == 0x7F || c == 0x2028 || c == 0x2029) {
        appendHex4(out, static_cast<unsigned>(c));
        return;
    }
    platform::appendUtf8(out, c);
}

bool isDigits(std::string_view word) {
    if (word.empty()) {
        return false;
    }
    for (const char c : word) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// The words are views into `text` and last no longer than it does. Runs of spaces and tabs count
// as one gap, and blanks at either end give no empty word.
std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
            ++at;
        }
        const std::size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != '\t') {
            ++at;
        }
        if (at > start) {
            words.push_back(text.substr(start, at - start));
        }
    }
    return words;
}

}  // namespace

std::string escaped(std::string_view utf8, TextContext context) {
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 8);
    std::size_t at = 0;
    while (at < utf8.size()) {
        const char32_t c = nextCodePoint(utf8, at);
        if (context == TextContext::html) {
            appendHtml(out, c);
        } else {
            appendJson(out, c);
        }
    }
    return out;
}

// "7 Marco Rossi Verdi" gives "7 Marco R."; a bib alone stays as it is, and an empty name gives an
// empty text. In Windows-1252 a letter is one byte, so front() takes a whole initial, accented or
// not; on UTF-8 it could cut one.
std::string privateName(std::string_view name1252) {
    const std::vector<std::string_view> words = wordsOf(name1252);
    std::string shown;
    std::size_t first = 0;
    if (!words.empty() && isDigits(words[0])) {
        shown = std::string(words[0]);
        first = 1;
    }
    if (first < words.size()) {
        if (!shown.empty()) {
            shown += ' ';
        }
        shown += words[first];
        // Only an initial of whatever follows the first name: nothing of a surname is shown.
        if (first + 1 < words.size()) {
            shown += ' ';
            shown += words[first + 1].front();
            shown += '.';
        }
    }
    return shown;
}

}  // namespace zanto::web
