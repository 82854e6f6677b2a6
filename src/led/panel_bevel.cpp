#include "led/panel_bevel.h"

#include "led/rounding.h"

namespace zanto {

platform::Rgb bevelColour(int line, int bevelWidth) {
    const auto c = static_cast<int>(roundHalfEven(255.0L * line / bevelWidth));
    return platform::rgb(255 - c, 255 - c, 155 - c);
}

platform::Rgb shadingColour(int step) {
    // 22.5 = 135 / 6: the halves at steps 1 and 5 go to the even value (22 and 112).
    const auto s = static_cast<int>(roundHalfEven(22.5L * step));
    return platform::rgb(s, s + 45, s);
}

void paintPanelBackground(platform::Picture& picture, int bevelWidth) {
    const int w = picture.width();
    const int h = picture.height();
    const int r = bevelWidth < 1 ? 0 : bevelWidth;

    // The frame's outer rows, top then bottom; each new colour starts with one set pixel.
    for (int b = 0; r > 0 && b <= r; ++b) {
        const platform::Rgb colour = bevelColour(b, r);
        picture.setPixel(0, b, colour);
        picture.fillRect(0, b, w, 1, colour);
        picture.fillRect(0, h - r + b, w, 1, colour);
    }
    // The frame's columns, left then right, each shorter than the last so the corners meet on
    // their diagonals.
    for (int b = 0; r > 0 && b <= r; ++b) {
        const platform::Rgb colour = bevelColour(b, r);
        picture.fillRect(b, b, 1, h - 2 * b, colour);
        picture.fillRect(w - r + b, r - b, 1, h - 2 * r + 2 * b, colour);
    }
    // The shadow below the frame's top side, then right of its left side.
    for (int y = r; y <= r + 6; ++y) {
        const platform::Rgb colour = shadingColour(y - r);
        picture.setPixel(r, y, colour);
        picture.fillRect(r, y, w - 2 * r, 1, colour);
    }
    for (int x = r; x <= r + 6; ++x) {
        picture.fillRect(x, x, 1, h - x - r, shadingColour(x - r));
    }
    picture.fillRect(r + 6, r + 6, w - 2 * r - 6, h - 2 * r - 6, shadingColour(6));
}

}  // namespace zanto
