/*
 * Checks the steps that turn saved bytes into a name that can be shown: composing letters with
 * their accents, recognising the encoding of a saved text, and removing control characters. Each
 * test is a table that goes through one function, with results compared byte by byte.
 */
#include "results/name_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zanto {
namespace {

// Expected forms as Python's unicodedata.normalize("NFC", ...) gives them.
TEST(NameText, LatinLettersAreComposedAsUnicodeComposesThem) {
    // Some literals are split in two because a hex escape takes in every hex digit after it:
    // "\x81" directly followed by A would be read as one number. In the row with Z, no letter
    // joins Z and the cedilla, so the caron composes with Z and the cedilla is left behind it.
    struct Row {
        const char* what;
        std::string text;
        std::string composed;
    } rows[] = {
        {"plain letters", "ROSSI Maria", "ROSSI Maria"},
        {"an acute after E", "JOSE\xCC\x81", "JOS\xC3\x89"},
        {"a comma below after t", "Ionut\xCC\xA6", "Ionu\xC8\x9B"},
        {"already composed letters stay", "Ionu\xC8\x9B Zo\xC3\xAB", "Ionu\xC8\x9B Zo\xC3\xAB"},
        {"two marks: below, then above", "Nguye\xCC\xA3\xCC\x82n", "Nguy\xE1\xBB\x87n"},
        {"two marks in the other order", "Nguye\xCC\x82\xCC\xA3n", "Nguy\xE1\xBB\x87n"},
        {"a ring, then an acute on it", "A\xCC\x8A\xCC\x81", "\xC7\xBA"},
        {"a composed letter and a mark that goes under it", "\xC3\xA9\xCC\xA3",
         "\xE1\xBA\xB9\xCC\x81"},
        {"a mark with no composed letter stays after its letter", "q\xCC\x81", "q\xCC\x81"},
        {"a mark that cannot compose blocks nothing of a later one", "Z\xCC\xA7\xCC\x8C",
         "\xC5\xBD\xCC\xA7"},
        {"a mark at the start",
         "\xCC\x81"
         "A",
         "\xCC\x81"
         "A"},
        {"letters outside the Latin blocks are kept", "\xE6\x9D\x8E \xF0\x9F\x8F\x83",
         "\xE6\x9D\x8E \xF0\x9F\x8F\x83"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(composedLatin(row.text), row.composed);
    }
}

TEST(NameText, SavedTextBecomesUtf8WhateverItWasSavedAs) {
    // The UTF-16 rows give their length, 6 bytes for the mark and two units, because a literal
    // alone would end at its first zero byte. A lone surrogate costs only itself: the replacement
    // character takes its place and the A after it is kept.
    struct Row {
        const char* what;
        std::string bytes;
        std::string utf8;
    } rows[] = {
        {"UTF-8", "Nicol\xC3\xB2", "Nicol\xC3\xB2"},
        {"UTF-8 with its mark", "\xEF\xBB\xBFNicol\xC3\xB2", "Nicol\xC3\xB2"},
        {"Windows-1252", "Nicol\xF2 \x80", "Nicol\xC3\xB2 \xE2\x82\xAC"},
        {"UTF-16 little-endian",
         std::string("\xFF\xFE"
                     "A\0\x1B\x02",
                     6),
         "A\xC8\x9B"},
        {"UTF-16 big-endian", std::string("\xFE\xFF\0A\x02\x1B", 6), "A\xC8\x9B"},
        {"UTF-16 with a surrogate pair", std::string("\xFF\xFE\x3C\xD8\xC3\xDF", 6),
         "\xF0\x9F\x8F\x83"},
        {"UTF-16 with a lone surrogate",
         std::string("\xFF\xFE\x3C\xD8"
                     "A\0",
                     6),
         "\xEF\xBF\xBD"
         "A"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(utf8OfSavedText(row.bytes), row.utf8);
    }
}

TEST(NameText, CleanNamesHoldNoControlCharacter) {
    struct Row {
        std::string text;
        std::string clean;
        bool dropped;
    } rows[] = {
        {"ROSSI", "ROSSI", false},
        {"RO\x1B[2JSSI", "RO[2JSSI", true},
        {std::string("MA\0RIA", 6), "MARIA", true},
        {"A\tB\r\nC\nD", "A B C D", false},
        {"DEL\x7F", "DEL", true},
        {"C1\xC2\x85\xC2\x9B"
         "x",
         "C1x", true},
        {"NBSP\xC2\xA0ok", "NBSP\xC2\xA0ok", false},
        {"JOSE\x07\xCC\x81", "JOS\xC3\x89", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Set again for each row, so that one row's result cannot pass for the next one's. Tabs
        // and line ends become a blank, CR LF a single one, and do not count as dropped. In
        // "JOSE", BEL, acute, the accent meets its letter only once the control character is gone,
        // so composing has to come after the removal.
        bool dropped = false;
        EXPECT_EQ(cleanName(row.text, dropped), row.clean);
        EXPECT_EQ(dropped, row.dropped);
    }
}

}  // namespace
}  // namespace zanto
