#include "led/glyph_table.h"

namespace zanto {

void GlyphTable::load(const FontSource& source) {
    for (auto& rows : entries_) {
        rows.fill(std::string{});
    }
    auto& working = entries_[workingColumn];

    // Join the bands: glyph row R of every band, in band order.
    for (int band = 0; band < 16; ++band) {
        for (int row = 0; row < rowCount; ++row) {
            working[static_cast<std::size_t>(row)] += source.row(7 * band + row + 1);
        }
    }

    // Cut the glyphs: code k occupies six characters of each joined row, the last a blank.
    for (int code = 0; code < codeCount; ++code) {
        auto& rows = entries_[static_cast<std::size_t>(code)];
        auto& masks = columnMasks_[static_cast<std::size_t>(code)];
        masks.fill(0);
        for (int row = 0; row < rowCount; ++row) {
            const std::string& joined = working[static_cast<std::size_t>(row)];
            std::string& text = rows[static_cast<std::size_t>(row)];
            text = joined.substr(static_cast<std::size_t>(6 * code), dotCount);
            for (int col = 0; col < dotCount && col < static_cast<int>(text.size()); ++col) {
                if (text[static_cast<std::size_t>(col)] == 'X') {
                    masks[static_cast<std::size_t>(col)] |= static_cast<std::uint8_t>(1U << row);
                }
            }
        }
    }
}

const std::string& GlyphTable::entry(int code, int row) const {
    return entries_[static_cast<std::size_t>(code)][static_cast<std::size_t>(row)];
}

}  // namespace zanto
