/*
 * Lays hand-drawn glyph shapes out as the text rows of a FontSource while the program is being
 * compiled, so that fontSource only hands out a finished constant. glyphRows finds the shape of a
 * code in one of three groups: a shared filler, a shared empty shape, or a drawing of its own.
 * buildFontSource then copies the shapes into bands of sixteen codes, the layout that
 * GlyphTable::load joins and cuts apart again. Static assertions between the two steps stop the
 * build when a code from 0 to 255 lacks a shape, has two, or has one of the wrong layout.
 */
#include "led/font_source.h"

namespace zanto {
namespace {

// Each glyph as its seven rows from top to bottom, separated by slashes, five dots a row.
using GlyphRows = std::string_view;

// A block two dots wide and two high in the bottom left corner, shared by the codes that isFiller
// names.
constexpr GlyphRows fillerRows = "...../...../...../...../...../XX.../XX...";
constexpr GlyphRows emptyRows = "...../...../...../...../...../...../.....";

// rows views a string literal, which lasts as long as the program, so a glyph or its rows can be
// copied without owning the text.
struct DrawnGlyph {
    int code;
    GlyphRows rows;
};

// Only "X" lights a dot: the letters in 251 are the monogram's sketch and stay dark.
constexpr DrawnGlyph drawnGlyphs[] = {
    {33, "..X../..X../..X../..X../..X../...../..X.."},   // !
    {34, ".X.X./.X.X./.X.X./...../...../...../....."},   // double quote
    {35, ".X.X./.X.X./XXXXX/.X.X./XXXXX/.X.X./.X.X."},   // number sign
    {36, "..X../.XXXX/X.X../.XXX./..X.X/XXXX./..X.."},   // $
    {37, "XX..X/XX..X/...X./..X../.X.../X..XX/X..XX"},   // %
    {38, ".X.../X.X../X.X../.X.../X.X.X/X..X./.XX.X"},   // &
    {39, ".XX../..X../.X.../...../...../...../....."},   // apostrophe
    {40, "..X../.X.../.X.../.X.../.X.../.X.../..X.."},   // (
    {41, ".X.../..X../..X../..X../..X../..X../.X..."},   // )
    {42, "X.X.X/.XXX./..X../.XXX./X.X.X/...../....."},   // asterisk
    {43, "..X../..X../..X../XXXXX/..X../..X../..X.."},   // +
    {44, "...../...../...../...../.XX../..X../.X..."},   // ,
    {45, "...../...../...../XXX../...../...../....."},   // -
    {46, "...../...../...../...../...../.XX../.XX.."},   // .
    {47, "....X/....X/...X./..X../.X.../X..../X...."},   // /
    {48, ".XXX./X...X/X..XX/X.X.X/XX..X/X...X/.XXX."},   // 0
    {49, "..X../.XX../..X../..X../..X../..X../.XXX."},   // 1
    {50, ".XXX./X...X/....X/...X./..X../.X.../XXXXX"},   // 2
    {51, "XXXXX/...X./..X../...X./....X/X...X/.XXX."},   // 3
    {52, "...X./..XX./.X.X./X..X./XXXXX/...X./...X."},   // 4
    {53, "XXXXX/X..../XXXX./....X/....X/X...X/.XXX."},   // 5
    {54, "..XX./.X.../X..../XXXX./X...X/X...X/.XXX."},   // 6
    {55, "XXXXX/....X/...X./..X../.X.../.X.../.X..."},   // 7
    {56, ".XXX./X...X/X...X/.XXX./X...X/X...X/.XXX."},   // 8
    {57, ".XXX./X...X/X...X/.XXXX/....X/...X./.XX.."},   // 9
    {58, "...../...../..X../...../..X../...../....."},   // :
    {59, "...../.XX../.XX../...../.XX../..X../.X..."},   // ;
    {60, "...X./..X../.X.../X..../.X.../..X../...X."},   // <
    {61, "...../...../XXXXX/...../XXXXX/...../....."},   // =
    {62, "X..../.X.../..X../...X./..X../.X.../X...."},   // >
    {63, ".XXX./X...X/....X/...X./..X../...../..X.."},   // ?
    {64, ".XXX./X...X/X..XX/X.X../X.X.X/X...X/.XXX."},   // at sign
    {65, ".XXX./X...X/X...X/XXXXX/X...X/X...X/X...X"},   // A
    {66, "XXXX./X...X/X...X/XXXX./X...X/X...X/XXXX."},   // B
    {67, ".XXX./X...X/X..../X..../X..../X...X/.XXX."},   // C
    {68, "XXXX./X...X/X...X/X...X/X...X/X...X/XXXX."},   // D
    {69, "XXXXX/X..../X..../XXXX./X..../X..../XXXXX"},   // E
    {70, "XXXXX/X..../X..../XXXX./X..../X..../X...."},   // F
    {71, ".XXX./X...X/X..../X.XXX/X...X/X...X/.XXXX"},   // G
    {72, "X...X/X...X/X...X/XXXXX/X...X/X...X/X...X"},   // H
    {73, "XXX../.X.../.X.../.X.../.X.../.X.../XXX.."},   // I
    {74, "..XXX/...X./...X./...X./...X./X..X./.XX.."},   // J
    {75, "X...X/X..X./X.X../XX.../X.X../X..X./X...X"},   // K
    {76, "X..../X..../X..../X..../X..../X..../XXXXX"},   // L
    {77, "X...X/XX.XX/X.X.X/X.X.X/X...X/X...X/X...X"},   // M
    {78, "X...X/X...X/XX..X/X.X.X/X..XX/X...X/X...X"},   // N
    {79, ".XXX./X...X/X...X/X...X/X...X/X...X/.XXX."},   // O
    {80, "XXXX./X...X/X...X/XXXX./X..../X..../X...."},   // P
    {81, ".XXX./X...X/X...X/X...X/X.X.X/X..X./.XX.X"},   // Q
    {82, "XXXX./X...X/X...X/XXXX./X.X../X..X./X...X"},   // R
    {83, ".XXXX/X..../X..../.XXX./....X/....X/XXXX."},   // S
    {84, "XXXXX/..X../..X../..X../..X../..X../..X.."},   // T
    {85, "X...X/X...X/X...X/X...X/X...X/X...X/.XXX."},   // U
    {86, "X...X/X...X/X...X/X...X/X...X/.X.X./..X.."},   // V
    {87, "X...X/X...X/X...X/X.X.X/X.X.X/X.X.X/.X.X."},   // W
    {88, "X...X/X...X/.X.X./..X../.X.X./X...X/X...X"},   // X
    {89, "X...X/X...X/X...X/.X.X./..X../..X../..X.."},   // Y
    {90, "XXXXX/....X/...X./..X../.X.../X..../XXXXX"},   // Z
    {91, ".XXX./.X.../.X.../.X.../.X.../.X.../.XXX."},   // [
    {92, "X..../X..../.X.../..X../...X./....X/....X"},   // backslash
    {93, ".XXX./...X./...X./...X./...X./...X./.XXX."},   // ]
    {94, "..X../.X.X./X...X/...../...../...../....."},   // ^
    {95, "...../...../...../...../...../...../XXXXX"},   // underscore
    {96, ".XX../.X.../..X../...../...../...../....."},   // grave accent
    {97, "...../...../.XXX./....X/.XXXX/X...X/.XXXX"},   // a
    {98, "X..../X..../X.XX./XX..X/X...X/X...X/XXXX."},   // b
    {99, "...../...../.XXX./X..../X..../X...X/.XXX."},   // c
    {100, "....X/....X/.XX.X/X..XX/X...X/X...X/.XXXX"},  // d
    {101, "...../...../.XXX./X...X/XXXXX/X..../.XXX."},  // e
    {102, "..XX./.X..X/.X.../XXX../.X.../.X.../.X..."},  // f
    {103, "...../.XXXX/X...X/X...X/.XXXX/....X/.XXX."},  // g
    {104, "X..../X..../X.XX./XX..X/X...X/X...X/X...X"},  // h
    {105, "..X../...../.XX../..X../..X../..X../.XXX."},  // i
    {106, "...X./...../..XX./...X./...X./X..X./.XX.."},  // j
    {107, "X..../X..../X..X./X.X../XX.../X.X../X..X."},  // k
    {108, ".XX../..X../..X../..X../..X../..X../.XXX."},  // l
    {109, "...../...../XX.X./X.X.X/X.X.X/X...X/X...X"},  // m
    {110, "...../...../X.XX./XX..X/X...X/X...X/X...X"},  // n
    {111, "...../...../.XXX./X...X/X...X/X...X/.XXX."},  // o
    {112, "...../...../XXXX./X...X/XXXX./X..../X...."},  // p
    {113, "...../...../.XXXX/X...X/.XXXX/....X/....X"},  // q
    {114, "...../...../X.XX./XX..X/X..../X..../X...."},  // r
    {115, "...../...../.XXX./X..../.XXX./....X/XXXX."},  // s
    {116, ".X.../.X.../XXX../.X.../.X.../.X..X/..XX."},  // t
    {117, "...../...../X...X/X...X/X...X/X..XX/.XX.X"},  // u
    {118, "...../...../X...X/X...X/X...X/.X.X./..X.."},  // v
    {119, "...../...../X...X/X...X/X.X.X/X.X.X/.X.X."},  // w
    {120, "...../...../X...X/.X.X./..X../.X.X./X...X"},  // x
    {121, "...../...../X...X/X...X/.XXXX/....X/.XXX."},  // y
    {122, "...../...../XXXXX/...X./..X../.X.../XXXXX"},  // z
    {123, "...X./..X../..X../.X.../..X../..X../...X."},  // {
    {124, "..X../..X../..X../...../..X../..X../..X.."},  // vertical bar
    {125, ".X.../..X../..X../...X./..X../..X../.X..."},  // }
    {126, "...../...../.X.../X.X.X/...X./...../....."},  // ~
    {145, "..X../.X.../.XX../...../...../...../....."},  // left single quote
    {146, ".XX../..X../.X.../...../...../...../....."},  // right single quote
    {147, ".X..X/X..X./XX.XX/...../...../...../....."},  // left double quote
    {148, "XX.XX/.X..X/X..X./...../...../...../....."},  // right double quote
    {222, "...../...../...../...../...../...../..X.."},  // segment-style point
    {223, "....X/....X/...X./..X../.X.../X..../X...."},  // segment-style slash
    {224, "XXXXX/X...X/X...X/X...X/X...X/X...X/XXXXX"},  // segment-style 0
    {225, "..X../..X../..X../..X../..X../..X../..X.."},  // segment-style 1
    {226, "XXXXX/....X/....X/XXXXX/X..../X..../XXXXX"},  // segment-style 2
    {227, "XXXXX/....X/....X/XXXXX/....X/....X/XXXXX"},  // segment-style 3
    {228, "X...X/X...X/X...X/XXXXX/....X/....X/....X"},  // segment-style 4
    {229, "XXXXX/X..../X..../XXXXX/....X/....X/XXXXX"},  // segment-style 5
    {230, "XXXXX/X..../X..../XXXXX/X...X/X...X/XXXXX"},  // segment-style 6
    {231, "XXXXX/....X/....X/....X/....X/....X/....X"},  // segment-style 7
    {232, "XXXXX/X...X/X...X/XXXXX/X...X/X...X/XXXXX"},  // segment-style 8
    {233, "XXXXX/X...X/X...X/XXXXX/....X/....X/XXXXX"},  // segment-style 9
    {248, ".XXX./.X.X./.XXX./...../...../...../....."},  // small raised ring
    {250, ".XXX./..X../..X../..X../..X../...../....."},  // monogram, first letter
    {251, ".RO../R..O./ZUZO./Z..U./R..E./...../....."},  // monogram, second letter
    {253, "XXXXX/...../XXXXX/...../XXXXX/...../XXXXX"},  // four bars
    {254, "...../XXXXX/...../XXXXX/...../XXXXX/....."},  // three bars
    {255, "XXXXX/XXXXX/XXXXX/XXXXX/XXXXX/XXXXX/XXXXX"},  // full block
};

// Four ranges with both ends included: 32 + 18 + 73 + 6 = 129 codes. They must stay clear of
// isEmpty and of drawnGlyphs, or everyCodeHasOneShape fails.
constexpr bool isFiller(int code) {
    return code <= 31 || (code >= 127 && code <= 144) || (code >= 149 && code <= 221) ||
           (code >= 234 && code <= 239);
}

// Eleven codes: 32, the eight from 240 to 247, 249 and 252. To give one of them a drawing, take it
// out of here as well; 249 in both places would belong to two groups and stop the build.
constexpr bool isEmpty(int code) {
    return code == 32 || (code >= 240 && code <= 247) || code == 249 || code == 252;
}

// Counts on after the first match, so a code entered twice gives 2 and is caught by
// everyCodeHasOneShape. glyphRows alone would quietly use the first of the two entries.
constexpr int drawnCount(int code) {
    int count = 0;
    for (const DrawnGlyph& glyph : drawnGlyphs) {
        count += glyph.code == code ? 1 : 0;
    }
    return count;
}

// Code 130 gives the filler, 32 the empty shape and 65 the drawing found by searching the table.
// The order of the tests has no effect as long as the groups do not overlap.
constexpr GlyphRows glyphRows(int code) {
    if (isFiller(code)) {
        return fillerRows;
    }
    if (isEmpty(code)) {
        return emptyRows;
    }
    for (const DrawnGlyph& glyph : drawnGlyphs) {
        if (glyph.code == code) {
            return glyph.rows;
        }
    }
    // Reached by a code in no group. The build check rules that out for 0 to 255, and
    // buildFontSource relies on it, as it indexes the shape without looking at its length.
    return {};
}

// Seven rows of five dots and six separators make 7 * 5 + 6 = 41 characters, with the slashes at
// 5, 11, 17, 23, 29 and 35. The dot characters themselves are not examined, which lets the letters
// in 251 through.
constexpr bool wellFormed(GlyphRows rows) {
    if (rows.size() != 41) {
        return false;
    }
    for (std::size_t i = 5; i < rows.size(); i += 6) {
        if (rows[i] != '/') {
            return false;
        }
    }
    return true;
}

// Every code belongs to exactly one group, and every shape is seven rows of five dots.
constexpr bool everyCodeHasOneShape() {
    for (int code = 0; code < 256; ++code) {
        // A sum of 0 means that the code was forgotten, 2 or more that groups overlap or the table
        // repeats it. Only a sum of 1 goes on to the layout test.
        const int groups = (isFiller(code) ? 1 : 0) + (isEmpty(code) ? 1 : 0) + drawnCount(code);
        if (groups != 1 || !wellFormed(glyphRows(code))) {
            return false;
        }
    }
    return true;
}
static_assert(everyCodeHasOneShape(), "a code has no shape, two shapes or a malformed one");
// The remainder of the 256 codes after 129 fillers and 11 empty ones. A new drawing changes this
// number together with the range its code is taken from.
static_assert(std::size(drawnGlyphs) == 116, "the font draws 116 codes");

// Code 65 shows the path: it is p = 1 in band 4, so its top row ".XXX." lands in rows[28], at
// characters 6 to 10.
constexpr FontSource buildFontSource() {
    FontSource source;
    for (int band = 0; band < 16; ++band) {
        for (int glyphRow = 0; glyphRow < 7; ++glyphRow) {
            // Counted from 0 here, up to 7 * 15 + 6 = 111, while FontSource::row counts from 1:
            // rows[28] is row(29).
            auto& row = source.rows[static_cast<std::size_t>(7 * band + glyphRow)];
            for (int p = 0; p < 16; ++p) {
                const GlyphRows shape = glyphRows(16 * band + p);
                for (int dot = 0; dot < 5; ++dot) {
                    // Steps of six pass over the slashes: the third row of a shape starts at 12,
                    // and its last dot is at 16. The bottom row ends at 40, the last character of
                    // the shape.
                    row[static_cast<std::size_t>(6 * p + dot)] =
                        shape[static_cast<std::size_t>(6 * glyphRow + dot)];
                }
                // Fills the sixth character of each cell, the last one at 6 * 15 + 5 = 95.
                // GlyphTable::load cuts every six characters and keeps five, so the cell width has
                // to match there.
                row[static_cast<std::size_t>(6 * p + 5)] = ' ';
            }
        }
    }
    return source;
}

// Being constexpr, the rows are complete before any code runs, so fontSource can be called even
// while other globals are being initialised.
constexpr FontSource source = buildFontSource();

}  // namespace

const FontSource& fontSource() {
    return source;
}

}  // namespace zanto
