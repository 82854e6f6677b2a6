/*
 * Checks the web text functions against tables of inputs and the exact bytes expected of them. One
 * table sends each text through both the HTML and the JSON escaping, so that a row shows where the
 * two differ; the other gives names as typed and as shown. Each row is traced by its input, which
 * names it in a failure.
 */
#include "web/web_text.h"

#include <gtest/gtest.h>

namespace zanto::web {
namespace {

TEST(Escaped, EveryTextIsSafeInItsContext) {
    struct Case {
        const char* text;
        const char* inHtml;
        const char* inJson;
    };
    const Case cases[] = {
        {"ROSSI", "ROSSI", "ROSSI"},
        {"<script>", "&lt;script&gt;", "\\u003cscript\\u003e"},
        {"</script><!--", "&lt;/script&gt;&lt;!--", "\\u003c/script\\u003e\\u003c!--"},
        {"a\"b'c", "a&quot;b&#39;c", "a\\\"b'c"},
        {"x&y", "x&amp;y", "x\\u0026y"},
        {"back\\slash", "back\\slash", "back\\\\slash"},
        {"riga\r\nnuova", "riga\r\nnuova", "riga\\r\\nnuova"},
        {"bell\x07", "bell\xEF\xBF\xBD", "bell\\u0007"},
        {"citt\xC3\xA0", "citt\xC3\xA0", "citt\xC3\xA0"},
        // Not UTF-8: a lone 1252 byte, a cut sequence, an overlong slash.
        {"citt\xE0", "citt\xEF\xBF\xBD", "citt\xEF\xBF\xBD"},
        {"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xE2\x80\xA8", "\xE2\x80\xA8", "\\u2028"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(html(c.text), c.inHtml);
        EXPECT_EQ(escaped(c.text, TextContext::json), c.inJson);
    }
    EXPECT_EQ(jsonString("<a>"), "\"\\u003ca\\u003e\"");
}

TEST(PrivateName, FirstNameAndInitialOnly) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    // The initial comes from the word after the first name, not from the last word: ANNA MARIA
    // BIANCHI gives "ANNA M.". A leading number is kept and not taken for the first name.
    const Case cases[] = {
        {"MARCO ROSSI", "MARCO R."},
        {"Marco Rossi", "Marco R."},
        {"  MARCO   ROSSI  ", "MARCO R."},
        {"ANNA MARIA BIANCHI", "ANNA M."},
        {"12 MARCO ROSSI", "12 MARCO R."},
        {"12", "12"},
        {"MARCO", "MARCO"},
        {"\xC8VA ROSSI", "\xC8VA R."},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(privateName(c.typed), c.shown);
    }
}

}  // namespace
}  // namespace zanto::web
