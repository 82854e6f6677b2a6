/*
 * Does rectangle arithmetic and clipped pixel work on one row-major array of 32-bit pixels. The
 * drawing and copying methods cut their area to the pictures involved before touching memory,
 * because index() checks nothing. Right and bottom edges are exclusive throughout.
 */
#include "platform/picture.h"

#include <algorithm>
#include <cstring>

namespace zanto::platform {

PictureRect PictureRect::united(const PictureRect& other) const {
    // An empty rectangle still has a position, which would stretch the union towards it, so the
    // other one is returned unchanged.
    if (other.empty()) {
        return *this;
    }
    if (empty()) {
        return other;
    }
    const int left = std::min(x, other.x);
    const int top = std::min(y, other.y);
    const int right = std::max(x + width, other.x + other.width);
    const int bottom = std::max(y + height, other.y + other.height);
    return PictureRect{left, top, right - left, bottom - top};
}

PictureRect PictureRect::intersected(const PictureRect& other) const {
    const int left = std::max(x, other.x);
    const int top = std::max(y, other.y);
    const int right = std::min(x + width, other.x + other.width);
    const int bottom = std::min(y + height, other.y + other.height);
    // Rectangles that only touch share no pixel: x 0 with width 4 against x 4 gives left 4 and
    // right 4, hence empty.
    if (right <= left || bottom <= top) {
        return PictureRect{};
    }
    return PictureRect{left, top, right - left, bottom - top};
}

// Negative sizes become 0 before they are multiplied; width_ and height_ are declared ahead of
// pixels_, so they are set by then.
Picture::Picture(int width, int height, Rgb fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), toPixel(fill)) {
}

void Picture::setPixel(int x, int y, Rgb colour) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
        pixels_[index(x, y)] = toPixel(colour);
    }
}

void Picture::fillRect(int x, int y, int w, int h, Rgb colour) {
    // With x -3 and w 5, left is 0 and right is 2, so two columns are filled.
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + w, width_);
    const int bottom = std::min(y + h, height_);
    const Pixel pixel = toPixel(colour);
    for (int row = top; row < bottom; ++row) {
        auto first = pixels_.begin() + static_cast<std::ptrdiff_t>(index(left, row));
        std::fill(first, first + std::max(right - left, 0), pixel);
    }
}

void Picture::copyTopLeft(const Picture& source, int w, int h) {
    const int cols = std::min({w, width_, source.width_});
    const int rows = std::min({h, height_, source.height_});
    if (cols <= 0 || rows <= 0) {
        return;
    }
    // The rows form one unbroken block in both pictures only when the copy spans the full width of
    // each.
    if (cols == width_ && cols == source.width_) {
        std::memcpy(
            pixels_.data(), source.pixels_.data(),
            static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows) * sizeof(Pixel));
        return;
    }
    for (int row = 0; row < rows; ++row) {
        std::memcpy(&pixels_[index(0, row)], &source.pixels_[source.index(0, row)],
                    static_cast<std::size_t>(cols) * sizeof(Pixel));
    }
}

void Picture::copyRect(const Picture& source, int x, int y, int w, int h) {
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min({x + w, width_, source.width_});
    const int bottom = std::min({y + h, height_, source.height_});
    if (right <= left || bottom <= top) {
        return;
    }
    // Each picture computes its own index, since different widths put the same row at different
    // offsets.
    for (int row = top; row < bottom; ++row) {
        std::memcpy(&pixels_[index(left, row)], &source.pixels_[source.index(left, row)],
                    static_cast<std::size_t>(right - left) * sizeof(Pixel));
    }
}

}  // namespace zanto::platform
