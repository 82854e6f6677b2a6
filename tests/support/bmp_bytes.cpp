/*
 * Builds a bitmap file in memory: 54 bytes of headers, then the rows of pixels.
 */
#include "bmp_bytes.h"

#include <cstdint>

namespace zanto::testing {

namespace {

// Writes the low byte first, as the format wants: 54 in four bytes becomes 36 00 00 00 in
// hexadecimal.
void put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

std::string bmpBytes(int width, int height, platform::Rgb fill) {
    // Rounds the row up to a multiple of four: 5 pixels take 15 bytes, padded to 16.
    const std::uint32_t row = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
    const std::uint32_t pixels = row * static_cast<std::uint32_t>(height);
    std::string out = "BM";
    put(out, 54 + pixels, 4);
    put(out, 0, 4);
    put(out, 54, 4);
    put(out, 40, 4);
    put(out, static_cast<std::uint32_t>(width), 4);
    put(out, static_cast<std::uint32_t>(height), 4);
    put(out, 1, 2);
    put(out, 24, 2);
    put(out, 0, 4);
    put(out, pixels, 4);
    put(out, 2835, 4);
    put(out, 2835, 4);
    put(out, 0, 4);
    put(out, 0, 4);
    for (int y = 0; y < height; ++y) {
        std::string line;
        for (int x = 0; x < width; ++x) {
            // The format stores blue first and red last.
            line +=
                {static_cast<char>(fill.b), static_cast<char>(fill.g), static_cast<char>(fill.r)};
        }
        line.resize(row, '\0');
        out += line;
    }
    return out;
}

}  // namespace zanto::testing
