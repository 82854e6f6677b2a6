#pragma once

#include <array>
#include <string_view>

namespace zanto {

// The dot-matrix font as the program carries it: 112 text rows of 96 characters. The rows form
// 16 bands of 7 glyph rows; a band holds the codes 16*B to 16*B + 15 side by side, each as five
// dot characters ("X" lit) followed by a blank.
struct FontSource {
    static constexpr int rowCount = 112;
    static constexpr int rowLength = 96;

    // Rows are numbered from 1, as the band layout counts them.
    constexpr std::string_view row(int number) const {
        const auto& text = rows[static_cast<std::size_t>(number - 1)];
        return {text.data(), text.size()};
    }

    std::array<std::array<char, rowLength>, rowCount> rows{};
};

// The font rows, generated at build time from the glyph shapes.
const FontSource& fontSource();

}  // namespace zanto
