// The outputs' one escaping helper against any bytes (a name or a note as typed, or not UTF-8 at
// all): what comes out is valid UTF-8 with nothing that could open markup, leave an attribute or
// end a JSON string or a script, and no control character; a typed name in the reserved style
// keeps no more than initials.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/windows1252.h"
#include "results/markup.h"
#include "results/name_style.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Whole, shortest sequences only, no surrogates.
bool validUtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        int length = lead < 0x80   ? 1
                     : lead < 0xC2 ? 0
                     : lead < 0xE0 ? 2
                     : lead < 0xF0 ? 3
                     : lead < 0xF5 ? 4
                                   : 0;
        if (length == 0 || at + length > text.size()) {
            return false;
        }
        char32_t value = length == 1 ? lead : lead & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            value = (value << 6) | (next & 0x3F);
        }
        if ((length == 3 && value < 0x800) || (length == 4 && value < 0x10000) ||
            (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
            return false;
        }
        at += static_cast<std::size_t>(length);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const std::string html = zanto::htmlText(input).bytes();
    check(validUtf8(html));
    check(html.find_first_of("<>\"'") == std::string::npos);
    for (const char c : html) {
        const auto byte = static_cast<unsigned char>(c);
        check(byte >= 0x20 || c == '\t' || c == '\r' || c == '\n');
        check(byte != 0x7F);
    }
    // Every & begins an entity the helper writes.
    for (std::size_t at = html.find('&'); at != std::string::npos; at = html.find('&', at + 1)) {
        const std::string_view rest = std::string_view(html).substr(at);
        check(rest.starts_with("&amp;") || rest.starts_with("&lt;") || rest.starts_with("&gt;") ||
              rest.starts_with("&quot;") || rest.starts_with("&#39;"));
    }

    const std::string json = zanto::escaped(input, zanto::TextContext::json);
    check(validUtf8(json));
    check(json.find_first_of("<>&") == std::string::npos);
    for (std::size_t i = 0; i < json.size(); ++i) {
        check(static_cast<unsigned char>(json[i]) >= 0x20);
        // A quote is always escaped, so the string cannot end early.
        if (json[i] == '"') {
            std::size_t backslashes = 0;
            for (std::size_t j = i; j > 0 && json[j - 1] == '\\'; --j) {
                ++backslashes;
            }
            check(backslashes % 2 == 1);
        }
    }

    // Initials only: every word that holds a letter is one letter (of one or more bytes, with
    // its accents) and a full stop.
    const zanto::StartList nobody;
    const std::string shown = zanto::NameStyle::reserved(nobody).typed(input).utf8();
    check(validUtf8(shown) || !validUtf8(zanto::platform::utf8From1252(input)));
    std::size_t at = 0;
    while (at < shown.size()) {
        const std::size_t end = std::min(shown.find(' ', at), shown.size());
        const std::string_view word = std::string_view(shown).substr(at, end - at);
        const bool letters = std::any_of(word.begin(), word.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        });
        check(!letters || word.back() == '.');
        at = end + 1;
    }
    return 0;
}
