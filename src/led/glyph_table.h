#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "led/font_source.h"

namespace zanto {

// The 5 x 7 dot shapes of all 256 character codes, cut from the font rows. Entry (k, R) is the
// five dot characters of glyph row R of code k; entry (256, R) is the working column of the cut:
// the 16 font rows of glyph row R joined in band order, kept after loading.
class GlyphTable {
  public:
    static constexpr int codeCount = 256;
    static constexpr int workingColumn = 256;
    static constexpr int rowCount = 7;
    static constexpr int dotCount = 5;

    // Builds every entry from the font rows; empties the table first, so a second load gives
    // the same table.
    void load(const FontSource& source);

    // Code 0 to 256, glyph row 0 to 6 (top row 0). Empty until loaded.
    const std::string& entry(int code, int row) const;

    // Dot column col (0 to 4) of glyph row row (0 to 6) is lit when its entry character is "X".
    bool lit(unsigned char code, int row, int col) const {
        return ((columnMask(code, col) >> row) & 1U) != 0;
    }

    // The renderer's lookup: bit row is set when that dot of the column is lit. Derived from
    // the entries when loading, so the text stays the one truth.
    std::uint8_t columnMask(unsigned char code, int col) const {
        return columnMasks_[code][static_cast<std::size_t>(col)];
    }

  private:
    std::array<std::array<std::string, rowCount>, codeCount + 1> entries_;
    std::array<std::array<std::uint8_t, dotCount>, codeCount> columnMasks_{};
};

}  // namespace zanto
