#include "led/led_text.h"

#include <algorithm>
#include <bit>
#include <string_view>

#include "led/rounding.h"

namespace zanto {
namespace {

// An outline is drawn inside the dot's square, so a wide pen never reaches a neighbour.
void drawDot(platform::Picture& target, int left, int top, int pitch, platform::Rgb fill,
             platform::Rgb outline, int penWidth) {
    if (penWidth <= 0) {
        target.fillRect(left, top, pitch - 1, pitch - 1, fill);
        return;
    }
    const int pen = std::min(penWidth, pitch);
    target.fillRect(left, top, pitch, pitch, outline);
    target.fillRect(left + pen, top + pen, pitch - 2 * pen, pitch - 2 * pen, fill);
}

// The square that drawDot fills when outline and fill are one colour.
platform::PictureRect litDotSquare(int left, int top, int pitch, int penWidth) {
    const int side = penWidth <= 0 ? pitch - 1 : pitch;
    return platform::PictureRect{left, top, side, side};
}

}  // namespace

DotGeometry dotGeometry(int pictureHeight, int sizePercent) {
    DotGeometry geometry;
    geometry.base = roundHalfEven(pictureHeight / 7.0L);
    geometry.pitch = roundHalfEven(static_cast<long double>(sizePercent) * geometry.base / 100.0L);
    // Six pitches, not seven: the block sits half a pitch below the centre.
    const long double offset = (pictureHeight - 6.0L * geometry.pitch) / 2.0L;
    for (int row = 0; row < 7; ++row) {
        geometry.rowTops[static_cast<std::size_t>(row)] =
            roundHalfEven(static_cast<long double>(geometry.pitch) * row + offset);
    }
    return geometry;
}

void renderLedDots(platform::Picture& target, const GlyphTable& glyphs, std::string_view text,
                   platform::Rgb colour, int sizePercent, int penWidth, DotMode mode) {
    renderLedDots(target, glyphs, dotGeometry(target.height(), sizePercent), text, colour, penWidth,
                  mode);
}

void renderLedDots(platform::Picture& target, const GlyphTable& glyphs, const DotGeometry& geometry,
                   std::string_view text, platform::Rgb colour, int penWidth, DotMode mode) {
    renderLedCharacters(target, glyphs, geometry, text, 0, text.size(), colour, penWidth, mode);
}

void renderLedCharacters(platform::Picture& target, const GlyphTable& glyphs,
                         const DotGeometry& geometry, std::string_view text, std::size_t first,
                         std::size_t last, platform::Rgb colour, int penWidth, DotMode mode) {
    const int width = target.width();
    // A pitch below 1 paints nothing, and one as wide as the picture stops at the first column;
    // past this point every coordinate of a drawn dot fits an int.
    if (geometry.pitch <= 0 || geometry.left(0, 0) + geometry.pitch >= width) {
        return;
    }
    const auto pitch = static_cast<int>(geometry.pitch);
    const platform::Rgb fill = mode == DotMode::Lit ? colour : unlitDotColour;
    constexpr unsigned allRows = 0x7F;

    for (std::size_t index = first; index < std::min(last, text.size()); ++index) {
        const auto code = static_cast<unsigned char>(text[index]);
        for (int col = 0; col < GlyphTable::dotCount; ++col) {
            const long long left = geometry.left(static_cast<long long>(index), col);
            if (left + pitch >= width) {
                return;
            }
            // Visit the lit rows only: most columns of a running time are mostly dark.
            unsigned rows = mode == DotMode::Lit ? glyphs.columnMask(code, col) : allRows;
            while (rows != 0) {
                const auto row = static_cast<std::size_t>(std::countr_zero(rows));
                rows &= rows - 1;
                drawDot(target, static_cast<int>(left), static_cast<int>(geometry.rowTops[row]),
                        pitch, fill, colour, penWidth);
            }
        }
    }
}

platform::PictureRect redrawChangedDots(platform::Picture& target,
                                        const platform::Picture& background,
                                        const GlyphTable& glyphs, const DotGeometry& geometry,
                                        std::string_view before, std::string_view after,
                                        platform::Rgb colour, int penWidth) {
    const int width = target.width();
    platform::PictureRect redrawn;
    // The same limits as renderLedCharacters: where it draws no dot, none changes.
    if (geometry.pitch <= 0 || geometry.left(0, 0) + geometry.pitch >= width) {
        return redrawn;
    }
    const auto pitch = static_cast<int>(geometry.pitch);
    const bool covered = background.width() >= width && background.height() >= target.height();
    const std::size_t length = std::max(before.size(), after.size());
    for (std::size_t index = 0; index < length; ++index) {
        if (index < before.size() && index < after.size() && before[index] == after[index]) {
            continue;
        }
        const auto litIn = [&glyphs, index](std::string_view text, int col) -> unsigned {
            return index < text.size()
                       ? glyphs.columnMask(static_cast<unsigned char>(text[index]), col)
                       : 0U;
        };
        for (int col = 0; col < GlyphTable::dotCount; ++col) {
            const long long left = geometry.left(static_cast<long long>(index), col);
            if (left + pitch >= width) {
                return redrawn;
            }
            const unsigned lit = litIn(after, col);
            unsigned changed = lit ^ litIn(before, col);
            while (changed != 0) {
                const auto row = static_cast<std::size_t>(std::countr_zero(changed));
                changed &= changed - 1;
                // A lit dot is one square of its colour (drawDot's outline and fill are the
                // same colour), and beside it in its cell lies the background alone.
                const platform::PictureRect dot =
                    litDotSquare(static_cast<int>(left), static_cast<int>(geometry.rowTops[row]),
                                 pitch, penWidth)
                        .intersected(target.whole());
                if ((lit >> row) & 1U) {
                    target.fillRect(dot, colour);
                } else {
                    if (!covered) {
                        target.fillRect(dot, platform::Rgb{});
                    }
                    target.copyRect(background, dot);
                }
                redrawn = redrawn.united(dot);
            }
        }
    }
    return redrawn;
}

}  // namespace zanto
