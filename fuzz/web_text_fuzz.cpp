// The pages' one escaping helper against any bytes (a name or a note as typed, or not UTF-8 at
// all): what comes out is valid UTF-8 with nothing that could open markup, leave an attribute or
// end a JSON string or a script; a private name keeps no more than a first name and an initial.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "web/web_text.h"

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

    const std::string html = zanto::web::html(input);
    check(validUtf8(html));
    check(html.find_first_of("<>\"'") == std::string::npos);
    // Every & begins an entity the helper writes.
    for (std::size_t at = html.find('&'); at != std::string::npos; at = html.find('&', at + 1)) {
        const std::string_view rest = std::string_view(html).substr(at);
        check(rest.starts_with("&amp;") || rest.starts_with("&lt;") || rest.starts_with("&gt;") ||
              rest.starts_with("&quot;") || rest.starts_with("&#39;"));
    }

    const std::string json = zanto::web::escaped(input, zanto::web::TextContext::json);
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

    // First name and initial: a bib, the name and «X.» at most; nothing after the name longer
    // than an initial.
    const std::string shown = zanto::web::privateName(input);
    std::size_t words = 0;
    std::size_t at = 0;
    bool afterName = false;
    while (at < shown.size()) {
        const std::size_t end = std::min(shown.find(' ', at), shown.size());
        const std::string_view word = std::string_view(shown).substr(at, end - at);
        check(!word.empty());
        ++words;
        const bool bib = words == 1 && word.find_first_not_of("0123456789") == std::string::npos;
        if (afterName) {
            check(word.size() == 2 && word[1] == '.');
        } else if (!bib) {
            afterName = true;
        }
        at = end + 1;
    }
    check(words <= 3);
    return 0;
}
