/*
 * Checks how text becomes part of a page or of JSON, and how times and dates are written. The
 * first test runs one table of awkward texts through the HTML and the JSON escaping, the second
 * builds pages from literals, escaped texts and numbers, and the third compares the written forms
 * of hundredths and dates.
 */
#include "results/markup.h"

#include <gtest/gtest.h>

#include "results/result_texts.h"

namespace zanto {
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
        {"riga\r\nnuova\tx", "riga\r\nnuova\tx", "riga\\r\\nnuova\\tx"},
        // Control characters are dropped: C0, DEL, C1 (from a 1252 byte with no letter).
        {"bell\x07", "bell", "bell"},
        {"a\x1B[31mb", "a[31mb", "a[31mb"},
        {"nul\x7F", "nul", "nul"},
        {"c1\xC2\x81x", "c1x", "c1x"},
        {"citt\xC3\xA0", "citt\xC3\xA0", "citt\xC3\xA0"},
        // Not UTF-8: a lone 1252 byte, a cut sequence, an overlong slash.
        {"citt\xE0", "citt\xEF\xBF\xBD", "citt\xEF\xBF\xBD"},
        {"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xE2\x80\xA8", "\xE2\x80\xA8", "\\u2028"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // The two expected columns differ on purpose: HTML keeps line ends and tabs as they are,
        // while JSON has to write them as escapes. Bytes that are not UTF-8 become one replacement
        // character each, so the cut sequence E2 82 gives two.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(htmlText(c.text).bytes(), c.inHtml);
        EXPECT_EQ(escaped(c.text, TextContext::html), c.inHtml);
        EXPECT_EQ(escaped(c.text, TextContext::json), c.inJson);
        // jsonText adds the quotes around the value, while escaped gives only what goes between
        // them.
        EXPECT_EQ(jsonText(c.text).bytes(), std::string("\"") + c.inJson + "\"");
    }
    EXPECT_EQ(jsonString("<a>"), "\"\\u003ca\\u003e\"");
    // NUL inside the text is a control character like the others.
    EXPECT_EQ(htmlText(std::string_view("a\0b", 3)).bytes(), "ab");
}

TEST(Markup, IsMadeOfLiteralsEscapedTextAndNumbers) {
    Markup page("<p>");
    page += htmlText("<b>ROSSI & C.</b>") + " " + htmlNumber(-12) + "</p>";
    EXPECT_EQ(page.bytes(), "<p>&lt;b&gt;ROSSI &amp; C.&lt;/b&gt; -12</p>");
    EXPECT_EQ(scriptData(JsonText("{\"a\":") + jsonText("</script>") + "}").bytes(),
              "{\"a\":\"\\u003c/script\\u003e\"}");
    EXPECT_EQ((jsonNumber(7) + "," + jsonBool(true) + "," + jsonSeconds(12.3456)).bytes(),
              "7,true,12.346");
}

TEST(ResultTexts, TimesGapsAndDatesInEachForm) {
    struct Case {
        std::int64_t hundredths;
        const char* shown;
        const char* inCsv;
    };
    const Case cases[] = {
        {0, "0.00", "0,00"},      {5, "0.05", "0,05"},           {1234, "12.34", "12,34"},
        {5999, "59.99", "59,99"}, {6000, "1:00.00", "60,00"},    {7234, "1:12.34", "72,34"},
        {-5, "-0.05", "-0,05"},   {-6001, "-1:00.01", "-60,01"}, {360000, "60:00.00", "3600,00"},
    };
    // 7234 hundredths are 72.34 seconds: shown as 1:12.34, but kept as 72,34 in the csv, which
    // never splits off minutes. -5 checks that the minus survives when the whole seconds are 0,
    // and 360000 that minutes run on to 60 without hours.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hundredths);
        EXPECT_EQ(timeText(c.hundredths), c.shown);
        EXPECT_EQ(secondsText(c.hundredths, ','), c.inCsv);
    }
    EXPECT_EQ(secondsText(7234, '.'), "72.34");
    EXPECT_EQ(italianDate("2003-03-14"), "14/03/2003");
    EXPECT_EQ(italianDate(""), "");
    EXPECT_EQ(isoDate({2003, 3, 4, 10, 25, 7, 0}), "2003-03-04");
    EXPECT_EQ(isoDateText(987, 12, 31), "0987-12-31");
    EXPECT_EQ(clockText(9, 5, 0), "09:05:00");
    EXPECT_EQ(twoDigits(7), "07");
}

}  // namespace
}  // namespace zanto
