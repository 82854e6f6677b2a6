/*
 * Checks the font's text rows and the glyph table built from them. The source holds numbered rows,
 * each a strip of sixteen glyphs cut at one height; load() joins the strips of equal height and
 * splits them into one five-character entry per code and row. The tests follow that path from the
 * source rows through the joined strings to the entries and the dot lookup, and compare chosen
 * glyphs with patterns written out here.
 */
#include "led/glyph_table.h"

#include <gtest/gtest.h>

#include <string>

#include "led/font_source.h"

namespace zanto {
namespace {

// A constructed table holds no glyphs until load() has run, so tests of the contents start from
// here.
GlyphTable loadedTable() {
    GlyphTable table;
    table.load(fontSource());
    return table;
}

// A glyph in the notation of the font's shape table: seven rows of five dots, slash-separated,
// read through the lookup rather than the entries.
std::string litPattern(const GlyphTable& table, int code) {
    std::string text;
    for (int row = 0; row < GlyphTable::rowCount; ++row) {
        if (row > 0) {
            text += '/';
        }
        for (int col = 0; col < GlyphTable::dotCount; ++col) {
            // The cast folds the code into 0 to 255, so 256 would read as glyph 0.
            text += table.lit(static_cast<unsigned char>(code), row, col) ? 'X' : '.';
        }
    }
    return text;
}

int litDotCount(const GlyphTable& table, int code) {
    int count = 0;
    for (int row = 0; row < GlyphTable::rowCount; ++row) {
        for (int col = 0; col < GlyphTable::dotCount; ++col) {
            count += table.lit(static_cast<unsigned char>(code), row, col) ? 1 : 0;
        }
    }
    return count;
}

// The ranges are spelled out here rather than taken from the table, so the tests have something
// independent to compare with. They hold 32, 18, 73 and 6 codes, 129 together.
bool isFillerCode(int code) {
    return code <= 31 || (code >= 127 && code <= 144) || (code >= 149 && code <= 221) ||
           (code >= 234 && code <= 239);
}

TEST(FontSource, RowsAreBandsOfSixteenCodesEachEndedByABlank) {
    const FontSource& source = fontSource();
    for (int number = 1; number <= FontSource::rowCount; ++number) {
        SCOPED_TRACE(number);
        const std::string_view row = source.row(number);
        // Sixteen codes of five dots and a blank each: 16 * 6 = 96.
        ASSERT_EQ(row.size(), 96U);
        for (std::size_t i = 0; i < row.size(); ++i) {
            const char c = row[i];
            if ((i + 1) % 6 == 0) {
                EXPECT_EQ(c, ' ') << "character " << i + 1;
            } else {
                EXPECT_NE(c, ' ') << "character " << i + 1;
            }
        }
    }
    // Row 15 is glyph row 0 of band 2: the blank (32), then "!" (33) and the double quote (34).
    EXPECT_EQ(source.row(15).substr(0, 18), "..... ..X.. .X.X. ");
    // Row 7 is the bottom row of band 0, all filler marks.
    std::string fillerBottom;
    // Sixteen times the same mark, one for each code of the band.
    for (int p = 0; p < 16; ++p) {
        fillerBottom += "XX... ";
    }
    EXPECT_EQ(source.row(7), fillerBottom);
}

TEST(GlyphTable, EntriesAreEmptyUntilLoaded) {
    const GlyphTable table;
    EXPECT_EQ(table.entry(65, 0), "");
    EXPECT_EQ(table.entry(GlyphTable::workingColumn, 0), "");
    // Code 255 lights all its dots once loaded, so a dark dot here comes from the missing load;
    // the lookup must cope with empty entries.
    EXPECT_FALSE(table.lit(255, 0, 0));
}

TEST(GlyphTable, WorkingColumnKeepsTheJoinedBands) {
    const GlyphTable table = loadedTable();
    for (int row = 0; row < GlyphTable::rowCount; ++row) {
        SCOPED_TRACE(row);
        const std::string& joined = table.entry(GlyphTable::workingColumn, row);
        // Sixteen bands of 96 characters, or 256 codes of six.
        ASSERT_EQ(joined.size(), 1536U);
        for (std::size_t i = 6; i <= joined.size(); i += 6) {
            EXPECT_EQ(joined[i - 1], ' ') << "character " << i;
        }
        for (int band = 0; band < 16; ++band) {
            // Source rows count from 1 and run through the seven rows of a band before the next
            // band begins. Band 2, row 0 is 7 * 2 + 0 + 1 = 15, and the last one is 7 * 15 + 6 + 1
            // = 112.
            EXPECT_EQ(joined.substr(static_cast<std::size_t>(96 * band), 96),
                      fontSource().row(7 * band + row + 1));
        }
    }
}

TEST(GlyphTable, EveryEntryIsFiveCharactersAndTheLookupReadsItsXs) {
    const GlyphTable table = loadedTable();
    for (int code = 0; code < GlyphTable::codeCount; ++code) {
        for (int row = 0; row < GlyphTable::rowCount; ++row) {
            const std::string& entry = table.entry(code, row);
            // Must stop the test on failure, because the loop below indexes into the entry.
            ASSERT_EQ(entry.size(), 5U) << "code " << code << " row " << row;
            for (int col = 0; col < GlyphTable::dotCount; ++col) {
                EXPECT_EQ(table.lit(static_cast<unsigned char>(code), row, col),
                          entry[static_cast<std::size_t>(col)] == 'X')
                    << "code " << code << " row " << row << " col " << col;
            }
        }
    }
}

TEST(GlyphTable, FillerCodesLightTheBottomLeftBlockOnly) {
    const GlyphTable table = loadedTable();
    int fillers = 0;
    for (int code = 0; code < GlyphTable::codeCount; ++code) {
        if (!isFillerCode(code)) {
            continue;
        }
        SCOPED_TRACE(code);
        ++fillers;
        EXPECT_EQ(litPattern(table, code), "...../...../...../...../...../XX.../XX...");
    }
    // Guards the loop against passing because it skipped codes.
    EXPECT_EQ(fillers, 129);
}

TEST(GlyphTable, DotCountsOfEmptyBarAndBlockCodes) {
    const GlyphTable table = loadedTable();
    struct Case {
        int code;
        int litDots;
    };
    // The first five are fillers, with 31, 127 and 239 at the ends of their ranges. Code 253 fills
    // rows 0, 2, 4 and 6, so 4 * 5 = 20 dots; 254 fills the three rows between, 15 dots.
    const Case cases[] = {
        {0, 4},
        {31, 4},
        {127, 4},
        {200, 4},
        {239, 4},
        {32, 0},
        {240, 0},
        {247, 0},
        {249, 0},
        {252, 0},
        {255, 35},
        {253, 20},
        {254, 15},
        // the monogram's second letter is sketched in letters, and only "X" lights
        {251, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(litDotCount(table, c.code), c.litDots);
    }
}

TEST(GlyphTable, DrawnShapes) {
    const GlyphTable table = loadedTable();
    struct Case {
        int code;
        const char* pattern;
    };
    // Codes 126, 145, 148, 222 and 233 lie right beside the filler ranges, so a table shifted by
    // one code would show a filler mark in some of them.
    const Case cases[] = {
        {65, ".XXX./X...X/X...X/XXXXX/X...X/X...X/X...X"},
        {224, "XXXXX/X...X/X...X/X...X/X...X/X...X/XXXXX"},
        {48, ".XXX./X...X/X..XX/X.X.X/XX..X/X...X/.XXX."},
        {79, ".XXX./X...X/X...X/X...X/X...X/X...X/.XXX."},
        {46, "...../...../...../...../...../.XX../.XX.."},
        {222, "...../...../...../...../...../...../..X.."},
        {225, "..X../..X../..X../..X../..X../..X../..X.."},
        {126, "...../...../.X.../X.X.X/...X./...../....."},
        {145, "..X../.X.../.XX../...../...../...../....."},
        {148, "XX.XX/.X..X/X..X./...../...../...../....."},
        {233, "XXXXX/X...X/X...X/XXXXX/....X/....X/XXXXX"},
        {248, ".XXX./.X.X./.XXX./...../...../...../....."},
        {250, ".XXX./..X../..X../..X../..X../...../....."},
        {253, "XXXXX/...../XXXXX/...../XXXXX/...../XXXXX"},
        {254, "...../XXXXX/...../XXXXX/...../XXXXX/....."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(litPattern(table, c.code), c.pattern);
    }
    EXPECT_EQ(table.entry(65, 3), "XXXXX");
    // The entry keeps the source's letters as they are, though the lookup reports these dots as
    // dark.
    EXPECT_EQ(table.entry(251, 2), "ZUZO.");
}

// A second load must replace the strings: appending would double the joined row to 3072 characters
// and the entry to ten.
TEST(GlyphTable, LoadingTwiceGivesTheSameTable) {
    GlyphTable table = loadedTable();
    table.load(fontSource());
    EXPECT_EQ(table.entry(GlyphTable::workingColumn, 6).size(), 1536U);
    EXPECT_EQ(table.entry(65, 3), "XXXXX");
}

}  // namespace
}  // namespace zanto
