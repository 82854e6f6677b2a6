#pragma once

#include <array>
#include <string_view>

#include "led/glyph_table.h"
#include "platform/colour.h"
#include "platform/picture.h"

namespace zanto {

// Lit dots follow the glyphs in the text's colour; unlit dots fill every cell of the text's
// length with the dim unlit colour, whatever the characters are.
enum class DotMode { Lit, Unlit };

inline constexpr platform::Rgb unlitDotColour = platform::rgb(102, 162, 102);

// Where the dots of a text fall on a picture of a given height.
struct DotGeometry {
    // Wide enough that no size or height asked for can overflow them.
    long long base = 0;   // full dot pitch, a seventh of the height
    long long pitch = 0;  // dot pitch at the requested size
    std::array<long long, 7> rowTops{};

    // Left edge of dot column col (0 to 4) of the character at index (0 for the first). The
    // 10-pixel margin does not scale with the pitch.
    long long left(long long index, int col) const { return 10 + pitch * col + 6 * pitch * index; }
    // The columns the dots of the character at index may cover: from left(index, 0), this
    // wide. No other character's dots fall in them.
    long long characterWidth() const { return pitch * GlyphTable::dotCount; }
};

DotGeometry dotGeometry(int pictureHeight, int sizePercent);

// Draws the dots of text onto target. The first dot column whose right edge would reach the
// picture's right edge ends the drawing, so a text too long for the panel is cut there, even in
// the middle of a character. penWidth 0 or less draws no outline and leaves a one-pixel gap
// between neighbouring dots; a positive width outlines each full dot in colour.
void renderLedDots(platform::Picture& target, const GlyphTable& glyphs, std::string_view text,
                   platform::Rgb colour, int sizePercent, int penWidth, DotMode mode);
// The same with the geometry already worked out (dotGeometry of the target's height).
void renderLedDots(platform::Picture& target, const GlyphTable& glyphs, const DotGeometry& geometry,
                   std::string_view text, platform::Rgb colour, int penWidth, DotMode mode);
// Only the dots of the characters first to last - 1 of text, exactly as renderLedDots draws
// them for the whole text.
void renderLedCharacters(platform::Picture& target, const GlyphTable& glyphs,
                         const DotGeometry& geometry, std::string_view text, std::size_t first,
                         std::size_t last, platform::Rgb colour, int penWidth, DotMode mode);
// Turns target, which shows background with the lit dots of `before`, into background with
// the lit dots of `after`, drawing only the dots that go on or off. Returns the part of target
// that was drawn: a running time's next hundredth turns a few dots of one digit.
platform::PictureRect redrawChangedDots(platform::Picture& target,
                                        const platform::Picture& background,
                                        const GlyphTable& glyphs, const DotGeometry& geometry,
                                        std::string_view before, std::string_view after,
                                        platform::Rgb colour, int penWidth);

}  // namespace zanto
