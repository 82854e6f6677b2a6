#include "platform/win32/win32_fonts.h"

#include <algorithm>
#include <cstdlib>

#include "platform/win32/win32_text.h"

namespace zanto::platform::win32 {

Win32Fonts::Win32Fonts() {
    // 96 for a program that does not declare itself aware of it: the system scales the whole
    // window then.
    HDC screen = GetDC(nullptr);
    systemDpi_ = std::max(baseDpi, GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
}

Win32Fonts::~Win32Fonts() {
    for (auto& [key, font] : made_) {
        DeleteObject(font);
    }
}

HFONT Win32Fonts::make(const Font& font, int height) {
    LOGFONTW description{};
    GetObjectW(GetStockObject(ANSI_VAR_FONT), sizeof description, &description);
    description.lfHeight = height;
    description.lfWeight = std::clamp(font.weight, 0, 1000);
    const std::wstring face = toWide(font.face.substr(0, LF_FACESIZE - 1));
    std::fill(std::begin(description.lfFaceName), std::end(description.lfFaceName), L'\0');
    std::copy(face.begin(), face.end(), description.lfFaceName);
    HFONT made = CreateFontIndirectW(&description);
    return made != nullptr ? made : static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
}

HFONT Win32Fonts::get(const Font& font, int dpi) {
    const auto key = std::make_tuple(font.face, font.height, font.weight, dpi);
    if (const auto found = made_.find(key); found != made_.end()) {
        return found->second;
    }
    int height = MulDiv(font.height, dpi, baseDpi);
    HFONT made = make(font, height);
    if (dpi != baseDpi && font.height != 0) {
        // The system's fonts come in whole pixels of width: the scaled height rounded up can
        // make every character a pixel wider than the scale, and a row of forty of them longer
        // than its list. A pixel less in height until the width is the scale's.
        const int baseWidth = averageWidth(get(font, baseDpi));
        const int step = height > 0 ? -1 : 1;
        while (averageWidth(made) * baseDpi > baseWidth * dpi && std::abs(height) > 1) {
            DeleteObject(made);
            height += step;
            made = make(font, height);
        }
    }
    made_.emplace(key, made);
    return made;
}

TEXTMETRICW Win32Fonts::metricsOf(HFONT font) {
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return metrics;
}

int Win32Fonts::averageWidth(HFONT font) {
    return std::max<int>(metricsOf(font).tmAveCharWidth, 1);
}

int Win32Fonts::lineHeight(HFONT font) {
    return std::max<int>(metricsOf(font).tmHeight, 1);
}

}  // namespace zanto::platform::win32
