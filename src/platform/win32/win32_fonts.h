#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <tuple>

#include "platform/window_template.h"

namespace zanto::platform::win32 {

// The fonts the program asks for, made once each and kept until the backend goes: controls may
// hold them for as long as they live. Sizes are the program's pixels at 96 dots per inch, made
// the screen's own on a screen set to 125-200 %.
class Win32Fonts {
  public:
    Win32Fonts();
    ~Win32Fonts();
    Win32Fonts(const Win32Fonts&) = delete;
    Win32Fonts& operator=(const Win32Fonts&) = delete;

    // From the stock variable-width font of the ANSI character set, with the face, the height
    // (positive: the cell's height, negative: the character's) and the weight replaced.
    HFONT get(const Font& font);
    // The dialog font that the dialog-unit mapping is made for: "MS Sans Serif" 8 point.
    HFONT dialogFont() { return get(Font{"MS Sans Serif", -11, FW_NORMAL}); }
    // A length of the program's pixels as the screen's pixels.
    int scaled(int pixels) const { return MulDiv(pixels, dpi_, baseDpi); }
    bool scales() const { return dpi_ != baseDpi; }
    // The height of a line of the font, in pixels.
    int lineHeight(HFONT font);

  private:
    static constexpr int baseDpi = 96;
    int dpi_ = baseDpi;
    std::map<std::tuple<std::string, int, int>, HFONT> made_;
};

}  // namespace zanto::platform::win32
