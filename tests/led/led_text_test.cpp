/*
 * Pins the dots of renderLedDots to single pixels: where they fall, how large they are, where a
 * text is cut and what an outline or the unlit mode changes. dotGeometry supplies the pitch and
 * the row tops from the panel's height and the size in percent; text starts at x = 10, and a
 * character takes six pitches, five for its dot columns and one as a gap. Several expected
 * pictures are drawn here with plain rectangles or pixels, so the renderer is not measured by
 * itself. toSegmentDigits is a separate step that turns text into the codes of the segment glyphs.
 */
#include "led/led_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "led/font_source.h"
#include "led/panel_bevel.h"
#include "led/panel_size.h"
#include "led/segment_digits.h"

namespace zanto {
namespace {

using platform::Picture;
using platform::Rgb;
using platform::rgb;

constexpr Rgb laneColour = rgb(20, 50, 20);
// Differs from laneColour, so counting pixels tells drawn dots from the ground.
constexpr Rgb plain = rgb(7, 7, 7);

// Loaded on first use and then shared as const, so one test can't change the table for another.
const GlyphTable& glyphs() {
    static const GlyphTable table = [] {
        GlyphTable t;
        t.load(fontSource());
        return t;
    }();
    return table;
}

Picture panelBackground(platform::DialogSize size, int bevelWidth) {
    const PictureSize pixels = panelPictureSize(size);
    Picture picture(pixels.width, pixels.height);
    paintPanelBackground(picture, bevelWidth);
    return picture;
}

// The x coordinates of the picture where some pixel has the colour.
std::set<int> columnsWith(const Picture& picture, Rgb colour) {
    // The set is ordered, so begin() is the leftmost column and rbegin() the rightmost.
    std::set<int> columns;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) == colour) {
                columns.insert(x);
            }
        }
    }
    return columns;
}

int pixelsWith(const Picture& picture, Rgb colour) {
    int count = 0;
    for (const platform::Pixel word : picture.pixels()) {
        const Rgb pixel = platform::toRgb(word);
        count += pixel == colour ? 1 : 0;
    }
    return count;
}

TEST(DotGeometry, PitchAndRowTops) {
    struct Case {
        int height;
        int sizePercent;
        long long base;
        long long pitch;
        std::vector<long long> rowTops;
    };
    // The expected values fit a chain of roundings. 46 / 7 = 6.57 gives base 7, half of it is 3.5
    // and gives pitch 4, and the tops lie around the middle: 23 - 3 * 4 = 11 for the first row, 23
    // for the fourth. At height 45 the base is 6, the pitch 3 and the middle 22.5, so the first
    // tops are 13.5, 16.5 and 19.5, which round to 14, 16 and 20.
    const Case cases[] = {
        {46, 50, 7, 4, {11, 15, 19, 23, 27, 31, 35}},  // lane, 3.5 rounds to 4
        {46, 60, 7, 4, {11, 15, 19, 23, 27, 31, 35}},  // lane, 4.2
        {20, 50, 3, 2, {4, 6, 8, 10, 12, 14, 16}},     // title, 1.5 rounds to 2
        {46, 100, 7, 7, {2, 9, 16, 23, 30, 37, 44}},   // no vertical test: the last row is cut
        // every top is rounded once, and its halves go to the even value
        {45, 50, 6, 3, {14, 16, 20, 22, 26, 28, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " px at " << c.sizePercent << "%");
        const DotGeometry geometry = dotGeometry(c.height, c.sizePercent);
        EXPECT_EQ(geometry.base, c.base);
        EXPECT_EQ(geometry.pitch, c.pitch);
        EXPECT_EQ(std::vector<long long>(geometry.rowTops.begin(), geometry.rowTops.end()),
                  c.rowTops);
    }
}

// Every pixel of a lit "A" and "0" on a lane, drawn from the shapes' notation independently of
// the renderer: 3 x 3 dots at a pitch of 4, the second character 24 pixels to the right.
TEST(RenderLedDots, LitDotsOfTwoCharactersOnALane) {
    Picture picture(207, 46, plain);
    renderLedDots(picture, glyphs(), "A0", laneColour, 50, -1, DotMode::Lit);

    // Seven rows of five dots with a slash between rows, so the dot at (row, col) is character 6 *
    // row + col.
    const std::string shapes[] = {
        ".XXX./X...X/X...X/XXXXX/X...X/X...X/X...X",
        ".XXX./X...X/X..XX/X.X.X/XX..X/X...X/.XXX.",
    };
    Picture expected(207, 46, plain);
    for (int i = 0; i < 2; ++i) {
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                if (shapes[i][static_cast<std::size_t>(6 * row + col)] == 'X') {
                    // Row 2, column 3 of the "0" is an X and lands at x = 10 + 12 + 24 = 46, y =
                    // 11 + 8 = 19. The side of 3 is the pitch less 1, which leaves a gap of one
                    // pixel.
                    expected.fillRect(10 + 4 * col + 24 * i, 11 + 4 * row, 3, 3, laneColour);
                }
            }
        }
    }
    EXPECT_EQ(picture, expected);
}

TEST(RenderLedDots, TitleDotsAreSinglePixelsAtAPitchOfTwo) {
    Picture picture(675, 20, plain);
    renderLedDots(picture, glyphs(), "\xFF\xFF", laneColour, 50, 0, DotMode::Lit);
    Picture expected(675, 20, plain);
    for (int i = 0; i < 2; ++i) {
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                // At a pitch of 2 a dot is 2 - 1 = 1 pixel wide and a character advances by 6 * 2
                // = 12. The tops run from 4 to 16, as in the title case of the geometry test.
                expected.setPixel(10 + 2 * col + 12 * i, 4 + 2 * row, laneColour);
            }
        }
    }
    EXPECT_EQ(picture, expected);
}

// Full blocks light every dot, so the drawn columns show where the right edge cuts the text.
TEST(RenderLedDots, TextIsCutAtTheFirstColumnReachingTheRightEdge) {
    struct Case {
        const char* panel;
        int width;
        int height;
        int characters;
        int drawnColumns;
        int rightmostPixel;
    };
    // Drawing stops at the first column whose left x plus the pitch reaches the width. On the lane
    // the ninth character begins at 10 + 8 * 24 = 202; 206 is below 207, so this column is drawn,
    // while the next would reach 210. In the last case the fifth column starts at 26, and 26 + 4 =
    // 30 stops it, although its three pixels would have fitted.
    const Case cases[] = {
        {"lane, 8 fit", 207, 46, 8, 40, 196},
        {"lane, 9th shows one column at 202", 207, 46, 9, 41, 204},
        {"lane, 20 asked", 207, 46, 20, 41, 204},
        {"clock, 14 fit", 357, 46, 14, 70, 340},
        {"clock, 15th shows two columns", 357, 46, 15, 72, 352},
        {"title, 55 fit", 675, 20, 55, 275, 666},
        {"title, 56th shows two columns", 675, 20, 56, 277, 672},
        {"a right edge exactly on the picture's edge stops too", 30, 46, 1, 4, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        Picture picture(c.width, c.height, plain);
        const int sizePercent = c.height == 20 ? 50 : 60;
        renderLedDots(picture, glyphs(),
                      std::string(static_cast<std::size_t>(c.characters), '\xFF'), laneColour,
                      sizePercent, -1, DotMode::Lit);
        const long long pitch = dotGeometry(c.height, sizePercent).pitch;
        const int dotPixels = static_cast<int>((pitch - 1) * (pitch - 1));
        // A dot has 3 x 3 pixels on the 46-pixel panels and a single one on the title. Eight
        // characters on the lane give 40 * 7 * 9 = 2520.
        EXPECT_EQ(pixelsWith(picture, laneColour), c.drawnColumns * 7 * dotPixels);
        const std::set<int> columns = columnsWith(picture, laneColour);
        ASSERT_FALSE(columns.empty());
        EXPECT_EQ(*columns.begin(), 10);
        EXPECT_EQ(*columns.rbegin(), c.rightmostPixel);
    }
}

TEST(RenderLedDots, UnlitGridCoversEveryCellWhateverTheCharacters) {
    const Picture background = panelBackground({138, 28}, 5);
    Picture blanks = background;
    renderLedDots(blanks, glyphs(), "        ", laneColour, 60, -1, DotMode::Unlit);
    Picture letters = background;
    // Eight characters like the blanks above, since the number of cells is what counts: unlit mode
    // draws all 35 dots of a cell, whatever its glyph.
    renderLedDots(letters, glyphs(), "AB\xFF.:  x", laneColour, 60, -1, DotMode::Unlit);

    EXPECT_EQ(blanks, letters);
    EXPECT_EQ(pixelsWith(blanks, unlitDotColour), 8 * 35 * 9);
    // Without an outline the text colour goes unused in unlit mode.
    EXPECT_EQ(pixelsWith(blanks, laneColour), 0);
    EXPECT_EQ(blanks.pixel(10, 11), unlitDotColour);
    EXPECT_EQ(blanks.pixel(12, 13), unlitDotColour);
    // Column 13 is the gap between the dots at 10 to 12 and 14 to 16.
    EXPECT_EQ(blanks.pixel(13, 13), background.pixel(13, 13));
    EXPECT_EQ(blanks.pixel(196, 35), unlitDotColour);  // last dot of the 8th cell
    // A ninth cell would begin at 202.
    EXPECT_EQ(blanks.pixel(202, 35), background.pixel(202, 35));
}

// The two sizes differ but share one geometry: 7 * 0.6 = 4.2 and 7 * 0.5 = 3.5 both round to a
// pitch of 4. With another rounding the lit digits would no longer cover the unlit dots beneath
// them.
TEST(RenderLedDots, LitDotsAtHalfSizeFallExactlyOnTheUnlitGrid) {
    Picture grid = panelBackground({138, 28}, 5);
    renderLedDots(grid, glyphs(), "        ", laneColour, 60, -1, DotMode::Unlit);
    Picture lit = grid;
    renderLedDots(lit, glyphs(), std::string(8, '\xFF'), laneColour, 50, -1, DotMode::Lit);

    int covered = 0;
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = 0; x < grid.width(); ++x) {
            if (lit.pixel(x, y) == laneColour) {
                ++covered;
                EXPECT_EQ(grid.pixel(x, y), unlitDotColour) << x << ", " << y;
            } else {
                EXPECT_EQ(lit.pixel(x, y), grid.pixel(x, y)) << x << ", " << y;
            }
        }
    }
    // The loop shows that lit pixels lie on unlit dots; the equal counts add the converse, that
    // the eight blocks leave no unlit dot showing.
    EXPECT_EQ(covered, pixelsWith(grid, unlitDotColour));
}

TEST(RenderLedDots, AnOutlineOfOneCoversTheWholeDot) {
    struct Case {
        const char* name;
        DotMode mode;
        Rgb inside;
    };
    const Case cases[] = {
        {"lit: outline and fill in the colour", DotMode::Lit, laneColour},
        {"unlit: outline in the colour, unlit fill", DotMode::Unlit, unlitDotColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture(207, 46, plain);
        // A pen of 1 makes the dot grow from the pitch less 1 to the full pitch, so the squares
        // meet.
        renderLedDots(picture, glyphs(), "\xFF", laneColour, 50, 1, c.mode);
        // The top-left dot is the 4 x 4 square at (10, 11), its neighbours touch it.
        for (int y = 11; y < 15; ++y) {
            for (int x = 10; x < 14; ++x) {
                const bool border = x == 10 || x == 13 || y == 11 || y == 14;
                EXPECT_EQ(picture.pixel(x, y), border ? laneColour : c.inside) << x << ", " << y;
            }
        }
        EXPECT_EQ(picture.pixel(9, 11), plain);
        // The top-left corner of the next dot down the diagonal, which begins right where the
        // first one ends.
        EXPECT_EQ(picture.pixel(14, 15), laneColour);
        // 35 dots of 16 pixels take 560 pixels from the ground, so the squares neither overlap nor
        // leave a gap.
        EXPECT_EQ(pixelsWith(picture, plain), 207 * 46 - 35 * 16);
    }
}

// A text without characters has no cells, so unlit mode draws nothing for it either.
TEST(RenderLedDots, EmptyTextLeavesThePictureAlone) {
    const Picture background = panelBackground({138, 28}, 5);
    const DotMode modes[] = {DotMode::Lit, DotMode::Unlit};
    for (DotMode mode : modes) {
        Picture picture = background;
        renderLedDots(picture, glyphs(), "", laneColour, 50, -1, mode);
        EXPECT_EQ(picture, background);
    }
}

// The codes 46 to 57, which are the point, the slash and the ten digits, move up by 176: '0' is 48
// and becomes 224, or \xE0, and the point becomes 222, or \xDE. Other bytes pass through, so a
// text that already holds high codes such as \xFA keeps them.
TEST(ToSegmentDigits, DigitsPointAndSlashBecomeSegmentGlyphs) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"ORE   12:34:56", "ORE   \xE1\xE2:\xE3\xE4:\xE5\xE6"},
        {"1.5", "\xE1\xDE\xE5"},
        {"0/9", "\xE0\xDF\xE9"},
        {"-A:,", "-A:,"},  // 45, 58 and 44 lie just outside 46..57
        {"\xFA\xFB", "\xFA\xFB"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toSegmentDigits(c.text), c.expected);
    }
}

}  // namespace
}  // namespace zanto
