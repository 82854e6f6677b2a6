#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <tuple>

#include "platform/window_template.h"

namespace zanto::platform::win32 {

// The fonts the program asks for, made once each and kept until the backend goes: controls may
// hold them for as long as they live. Sizes are the program's pixels at 96 dots per inch, made
// at the dots per inch of the window they are for (the screen's own on a screen set to
// 125-200 %, less where the window would not fit the screen at it).
class Win32Fonts {
  public:
    static constexpr int baseDpi = 96;

    Win32Fonts();
    ~Win32Fonts();
    Win32Fonts(const Win32Fonts&) = delete;
    Win32Fonts& operator=(const Win32Fonts&) = delete;

    // What the system tells a program that declares itself aware of it.
    int systemDpi() const { return systemDpi_; }
    // From the stock variable-width font of the ANSI character set, with the face, the height
    // (positive: the cell's height, negative: the character's) and the weight replaced, at
    // `dpi`. Never wider for its height than at 96 dpi: a text that fits its control at 100 %
    // fits it at any scale.
    HFONT get(const Font& font, int dpi);
    // The dialog font that the dialog-unit mapping is made for: "MS Sans Serif" 8 point.
    HFONT dialogFont(int dpi) { return get(Font{"MS Sans Serif", -11, FW_NORMAL}, dpi); }
    // The height of a line of the font, in pixels.
    int lineHeight(HFONT font);

  private:
    HFONT make(const Font& font, int height);
    static TEXTMETRICW metricsOf(HFONT font);
    // The average character width of a font, in pixels.
    int averageWidth(HFONT font);

    int systemDpi_ = baseDpi;
    std::map<std::tuple<std::string, int, int, int>, HFONT> made_;
};

}  // namespace zanto::platform::win32
