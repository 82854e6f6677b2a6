// Win32Window: the panels' pictures, at most once per screen refresh, the background and the
// controls' colours.
#include "platform/win32/win32_window_parts.h"

#include <algorithm>

#include "platform/picture_difference.h"
#include "platform/refresh_interval.h"
#include "platform/win32/win32_fonts.h"

namespace zanto::platform::win32 {

namespace {

std::uint32_t keyOf(Rgb c) {
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

}  // namespace

int screenRefreshIntervalMs() {
    int hz = 0;
    if (HDC screen = GetDC(nullptr)) {
        hz = GetDeviceCaps(screen, VREFRESH);
        ReleaseDC(nullptr, screen);
    }
    // 0 and 1 mean the hardware's default rate.
    return refreshIntervalMs(hz > 1 ? hz : 0);
}

void Win32Window::present(int control, const Picture& picture, const PictureRect& changed) {
    Control* c = find(control);
    if (c == nullptr || !c->isStatic()) {
        return;
    }
    ++context_.counters->presents;
    const PictureUpdate update = updatePicture(c->picture, picture, changed);
    if (!update.resized && update.changed.empty()) {
        return;
    }
    c->unpainted = c->unpainted.united(update.changed);
    c->resized = c->resized || update.resized;
    if (std::find(waitingPanels_.begin(), waitingPanels_.end(), control) == waitingPanels_.end()) {
        waitingPanels_.push_back(control);
    }
    // At most one flush to the screen per refresh: a change after a quiet spell shows at once,
    // the ones that follow within the refresh wait for its end.
    const std::int64_t now = context_.nowMs();
    const std::int64_t due = lastFlushMs_ + refreshMs_;
    if (now >= due) {
        flushPanels();
    } else if (waitingPanels_.size() == 1) {
        SetTimer(hwnd_, presentTimer, static_cast<UINT>(due - now), nullptr);
    }
}

void Win32Window::flushPanels() {
    KillTimer(hwnd_, presentTimer);
    lastFlushMs_ = context_.nowMs();
    // A hidden window's panels are painted whole when it shows.
    const bool visible = IsWindowVisible(hwnd_) != FALSE;
    for (int id : waitingPanels_) {
        if (Control* c = find(id)) {
            if (visible) {
                HDC dc = GetDC(c->hwnd);
                if (c->resized) {
                    paintPanel(*c, dc);
                } else {
                    paintPart(*c, dc, c->unpainted);
                }
                ReleaseDC(c->hwnd, dc);
            }
            c->unpainted = PictureRect{};
            c->resized = false;
        }
    }
    waitingPanels_.clear();
    if (visible) {
        GdiFlush();
    }
}

void Win32Window::blit(const Picture& picture, HDC dc, const PictureRect& part) {
    if (part.empty()) {
        return;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // 0xFFRRGGBB words are a 32-bit DIB's own layout: no conversion.
    if (dpi_ == Win32Fonts::baseDpi) {
        // The part's rows alone, top to bottom, as a DIB of their own.
        info.bmiHeader.biHeight = -part.height;
        const Pixel* rows = picture.pixels().data() + static_cast<std::size_t>(part.y) *
                                                          static_cast<std::size_t>(picture.width());
        SetDIBitsToDevice(dc, part.x, part.y, static_cast<DWORD>(part.width),
                          static_cast<DWORD>(part.height), part.x, 0, 0,
                          static_cast<UINT>(part.height), rows, &info, DIB_RGB_COLORS);
        return;
    }
    // On a scaled screen each pixel becomes a whole block of pixels, never a blend: the dots
    // stay sharp. A part is the whole picture's stretch cut to it (and a block around, where
    // the picture is unchanged), so its blocks fall exactly where a whole paint puts them.
    info.bmiHeader.biHeight = -picture.height();
    const int saved = SaveDC(dc);
    const int margin = scaled(1);
    IntersectClipRect(dc, scaled(part.x) - margin, scaled(part.y) - margin,
                      scaled(part.x + part.width) + margin, scaled(part.y + part.height) + margin);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, 0, 0, scaled(picture.width()), scaled(picture.height()), 0, 0,
                  picture.width(), picture.height(), picture.pixels().data(), &info, DIB_RGB_COLORS,
                  SRCCOPY);
    RestoreDC(dc, saved);
}

void Win32Window::paintPart(Control& control, HDC dc, const PictureRect& part) {
    blit(control.picture, dc, part);
    ++context_.counters->panelPaints;
}

void Win32Window::paintPanel(Control& control, HDC dc) {
    const Picture& picture = control.picture;
    RECT area;
    GetClientRect(control.hwnd, &area);
    blit(picture, dc, picture.whole());
    const int width = scaled(picture.width());
    const int height = scaled(picture.height());
    // What the picture leaves of the panel keeps the panel's background.
    HBRUSH background =
        control.layout->backgroundColour ? brush(*control.layout->backgroundColour) : windowBrush();
    if (width < area.right) {
        RECT right{width, 0, area.right, area.bottom};
        FillRect(dc, &right, background);
    }
    if (height < area.bottom) {
        RECT below{0, height, std::min<LONG>(width, area.right), area.bottom};
        FillRect(dc, &below, background);
    }
    ++context_.counters->panelPaints;
}

Picture Win32Window::shownPicture(int control) const {
    const Control* c = find(control);
    return c ? c->picture : Picture{};
}

void Win32Window::repaintNow() {
    ++context_.counters->repaints;
    for (auto& [id, c] : controls_) {
        c->picture = Picture{};
    }
    waitingPanels_.clear();
    repainting_ = true;
    RedrawWindow(hwnd_, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    repainting_ = false;
}

void Win32Window::paintBackground(HDC dc) {
    RECT area;
    GetClientRect(hwnd_, &area);
    FillRect(dc, &area, windowBrush());
    if (background_ != nullptr) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, background_);
        const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, 0, 0, scaled(backgroundSize_.cx), scaled(backgroundSize_.cy), source, 0, 0,
                   backgroundSize_.cx, backgroundSize_.cy, SRCCOPY);
        SetStretchBltMode(dc, oldMode);
        SelectObject(source, old);
        DeleteDC(source);
    }
}

void Win32Window::setTextColour(int control, Rgb colour) {
    if (Control* c = find(control); c && c->isStatic()) {
        c->textColour = colour;
        InvalidateRect(c->hwnd, nullptr, TRUE);
    }
}

LRESULT Win32Window::colours(HDC dc, HWND hwnd, UINT message) {
    Control* c = findByHandle(hwnd);
    if (c == nullptr) {
        return reinterpret_cast<LRESULT>(windowBrush());
    }
    const ControlTemplate& t = *c->layout;
    if (const std::optional<Rgb> text = c->textColour ? c->textColour : t.textColour) {
        SetTextColor(dc, toColorRef(*text));
    }
    if (message == WM_CTLCOLORSTATIC && (t.exStyle & style::exTransparent)) {
        SetBkMode(dc, TRANSPARENT);
        if (!t.backgroundColour && background_ != nullptr) {
            return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        }
    }
    Rgb back = windowColour();
    if (t.backgroundColour) {
        back = *t.backgroundColour;
    } else if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX) {
        back = Rgb{255, 255, 255};
    }
    SetBkColor(dc, toColorRef(back));
    return reinterpret_cast<LRESULT>(brush(back));
}

HBRUSH Win32Window::brush(Rgb colour) {
    const std::uint32_t key = keyOf(colour);
    if (auto found = brushes_.find(key); found != brushes_.end()) {
        return found->second;
    }
    HBRUSH made = CreateSolidBrush(toColorRef(colour));
    brushes_.emplace(key, made);
    return made;
}

Rgb Win32Window::windowColour() const {
    if (layout_.background) {
        return *layout_.background;
    }
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    return Rgb{GetRValue(face), GetGValue(face), GetBValue(face)};
}

HBRUSH Win32Window::windowBrush() {
    return brush(windowColour());
}

}  // namespace zanto::platform::win32
