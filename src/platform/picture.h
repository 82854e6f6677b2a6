#pragma once

#include <vector>

#include "platform/colour.h"

namespace zanto::platform {

// W x H pixels of 24-bit RGB, the off-screen pictures of the display panels.
// Plain pixel work only: a backend presents a finished picture, it never draws into one.
class Picture {
  public:
    Picture() = default;
    Picture(int width, int height, Rgb fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }

    Rgb pixel(int x, int y) const { return pixels_[index(x, y)]; }
    void setPixel(int x, int y, Rgb colour);

    // Fills the rectangle clipped to the picture.
    void fillRect(int x, int y, int w, int h, Rgb colour);

    // Copies w x h pixels from the top-left corner of source to the top-left corner of this
    // picture, clipped to both; keeps this picture's size.
    void copyTopLeft(const Picture& source, int w, int h);

    const std::vector<Rgb>& pixels() const { return pixels_; }

    friend bool operator==(const Picture&, const Picture&) = default;

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> pixels_;
};

}  // namespace zanto::platform
