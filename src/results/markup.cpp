/*
 * Escapes UTF-8 text for HTML and JSON and wraps the results in Markup and JsonText, so that a
 * value's type tells which form it is in. Text goes through escaped, which decodes one code point
 * at a time, drops control characters and passes the rest to the rules of the chosen context.
 * Numbers and booleans are written directly, as their characters need no escaping.
 */
#include "results/markup.h"

#include <charconv>
#include <cstdint>
#include <system_error>

#include "platform/windows1252.h"
#include "results/utf8_text.h"

namespace zanto {

namespace {

// Control characters have no place in an output: C0 but the tab and the line ends, DEL, C1.
bool isControl(char32_t c) {
    return (c < 0x20 && c != '\n' && c != '\r' && c != '\t') || (c >= 0x7F && c <= 0x9F);
}

void appendHex4(std::string& out, unsigned value) {
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += digits[(value >> shift) & 0xF];
    }
}

// Both kinds of quote are escaped as well, so the same text can stand in an element or in an
// attribute value quoted either way.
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
    platform::appendUtf8(out, c);
}

// JSON allows no raw control characters in a string. The tab and the line ends are handled here;
// the other C0 ones never arrive, as escaped drops them first.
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
    if (c == '<' || c == '>' || c == '&' || c == 0x2028 || c == 0x2029) {
        // Four digits are enough, since none of these characters lies above U+FFFF and no
        // surrogate pair is needed.
        appendHex4(out, static_cast<unsigned>(c));
        return;
    }
    platform::appendUtf8(out, c);
}

}  // namespace

std::string escaped(std::string_view utf8, TextContext context) {
    std::string out;
    // The extra eighth is room for a few escapes; a text with more of them still fits, as the
    // string grows.
    out.reserve(utf8.size() + utf8.size() / 8);
    std::size_t at = 0;
    while (at < utf8.size()) {
        // nextCodePoint moves `at` forward; nothing else in the loop does, so the loop's end
        // depends on it.
        const char32_t c = nextCodePoint(utf8, at);
        if (isControl(c)) {
            continue;
        }
        if (context == TextContext::html) {
            appendHtml(out, c);
        } else {
            appendJson(out, c);
        }
    }
    return out;
}

std::string jsonString(std::string_view utf8) {
    return '"' + escaped(utf8, TextContext::json) + '"';
}

Markup htmlText(std::string_view utf8) {
    Markup out;
    out.bytes_ = escaped(utf8, TextContext::html);
    return out;
}

Markup htmlNumber(long long value) {
    Markup out;
    out.bytes_ = std::to_string(value);
    return out;
}

Markup scriptData(const JsonText& json) {
    Markup out;
    // The JSON goes in without HTML escaping, because a script element does not decode entities
    // and "&quot;" would break the data. The characters that could end the element were already
    // escaped by appendJson.
    out.bytes_ = json.bytes();
    return out;
}

JsonText jsonText(std::string_view utf8) {
    JsonText out;
    out.bytes_ = jsonString(utf8);
    return out;
}

JsonText jsonNumber(long long value) {
    JsonText out;
    out.bytes_ = std::to_string(value);
    return out;
}

JsonText jsonSeconds(double seconds) {
    char text[64];
    const auto result =
        std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 3);
    JsonText out;
    out.bytes_ = result.ec == std::errc() ? std::string(text, result.ptr) : std::string("0");
    return out;
}

JsonText jsonBool(bool value) {
    JsonText out;
    out.bytes_ = value ? "true" : "false";
    return out;
}

}  // namespace zanto
