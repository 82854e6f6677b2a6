#pragma once

#include <cstdint>
#include <vector>

#include "platform/colour.h"

namespace zanto::platform {

// One pixel as the screen takes it: 0xFFRRGGBB in a native 32-bit word (Qt's RGB32, X11's
// 24-bit-depth ZPixmap), so a finished picture goes to the screen without a conversion.
using Pixel = std::uint32_t;

constexpr Pixel toPixel(Rgb c) {
    return 0xFF000000u | (Pixel{c.r} << 16) | (Pixel{c.g} << 8) | Pixel{c.b};
}

constexpr Rgb toRgb(Pixel p) {
    return Rgb{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
               static_cast<std::uint8_t>(p)};
}

// A rectangle of a picture's pixels; empty when it holds none.
struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    // The smallest rectangle holding both.
    PictureRect united(const PictureRect& other) const;
    // The part that lies in both; empty when none does.
    PictureRect intersected(const PictureRect& other) const;
    friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// W x H pixels, the off-screen pictures of the display panels, rows top to bottom without
// padding. Plain pixel work only: a backend presents a finished picture, it never draws into one.
class Picture {
  public:
    Picture() = default;
    Picture(int width, int height, Rgb fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    PictureRect whole() const { return PictureRect{0, 0, width_, height_}; }

    Rgb pixel(int x, int y) const { return toRgb(pixels_[index(x, y)]); }
    void setPixel(int x, int y, Rgb colour);

    // Fills the rectangle clipped to the picture.
    void fillRect(int x, int y, int w, int h, Rgb colour);
    void fillRect(const PictureRect& part, Rgb colour) {
        fillRect(part.x, part.y, part.width, part.height, colour);
    }

    // Copies w x h pixels from the top-left corner of source to the top-left corner of this
    // picture, clipped to both; keeps this picture's size.
    void copyTopLeft(const Picture& source, int w, int h);
    // Copies the rectangle at x, y from the same place in source, clipped to both pictures;
    // what source does not cover is left as it was.
    void copyRect(const Picture& source, int x, int y, int w, int h);
    void copyRect(const Picture& source, const PictureRect& part) {
        copyRect(source, part.x, part.y, part.width, part.height);
    }

    const std::vector<Pixel>& pixels() const { return pixels_; }
    int bytesPerLine() const { return width_ * static_cast<int>(sizeof(Pixel)); }

    friend bool operator==(const Picture&, const Picture&) = default;

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

}  // namespace zanto::platform
