#pragma once

#include <algorithm>
#include <cstdint>

namespace zanto::platform {

// A 24-bit RGB colour.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend constexpr bool operator==(Rgb, Rgb) = default;
};

// Components outside 0..255 are limited to that range before they are combined.
constexpr Rgb rgb(int r, int g, int b) {
    auto limit = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
    return Rgb{limit(r), limit(g), limit(b)};
}

}  // namespace zanto::platform
