/*
 * Makes GDI fonts scaled to the screen and keeps them in a map that owns them until destruction.
 * The constructor reads the resolution once, so the map's key can hold the unscaled height.
 */
#include "platform/win32/win32_fonts.h"

#include <algorithm>

#include "platform/win32/win32_text.h"

namespace zanto::platform::win32 {

Win32Fonts::Win32Fonts() {
    // What the system tells a program that declares itself aware of it: 96 otherwise, and the
    // system scales the whole window.
    HDC screen = GetDC(nullptr);
    // Never below 96, so sizes are only ever scaled up.
    dpi_ = std::max(baseDpi, GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
}

Win32Fonts::~Win32Fonts() {
    for (auto& [key, font] : made_) {
        DeleteObject(font);
    }
}

HFONT Win32Fonts::get(const Font& font) {
    const auto key = std::make_tuple(font.face, font.height, font.weight);
    if (const auto found = made_.find(key); found != made_.end()) {
        return found->second;
    }
    LOGFONTW description{};
    GetObjectW(GetStockObject(ANSI_VAR_FONT), sizeof description, &description);
    // Scaling keeps the sign and so its meaning: at 120 dots per inch, -11 becomes -14.
    description.lfHeight = scaled(font.height);
    description.lfWeight = std::clamp(font.weight, 0, 1000);
    // Leaves room for the closing null in the array.
    const std::wstring face = toWide(font.face.substr(0, LF_FACESIZE - 1));
    std::fill(std::begin(description.lfFaceName), std::end(description.lfFaceName), L'\0');
    std::copy(face.begin(), face.end(), description.lfFaceName);
    HFONT made = CreateFontIndirectW(&description);
    if (made == nullptr) {
        // The stock font is stored under the key as well, so a failed creation is not tried again.
        made = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    }
    made_.emplace(key, made);
    return made;
}

int Win32Fonts::lineHeight(HFONT font) {
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    // The font must be out of the screen's context before that is released.
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return std::max<int>(metrics.tmHeight, 1);
}

}  // namespace zanto::platform::win32
