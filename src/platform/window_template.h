#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/colour.h"

namespace zanto::platform {

enum class ControlClass { Button, Static, Edit, ListBox };

// Style bits, with the values the window system of the original platform gives them.
namespace style {
// windows
constexpr std::uint32_t caption = 0x00C00000;
constexpr std::uint32_t minimizeBox = 0x00020000;
constexpr std::uint32_t popup = 0x80000000;
constexpr std::uint32_t dialogFrame = 0x00400000;
constexpr std::uint32_t dsCenter = 0x0800;
constexpr std::uint32_t dsSetFont = 0x40;
constexpr std::uint32_t dsNoFailCreate = 0x10;
constexpr std::uint32_t ds3dLook = 0x04;
// all controls
constexpr std::uint32_t border = 0x00800000;
constexpr std::uint32_t vScroll = 0x00200000;
constexpr std::uint32_t group = 0x00020000;
constexpr std::uint32_t tabStop = 0x00010000;
// buttons: the low four bits are the kind
constexpr std::uint32_t bsPushButton = 0x0;
constexpr std::uint32_t bsDefPushButton = 0x1;
constexpr std::uint32_t bsAutoCheckBox = 0x3;
constexpr std::uint32_t bsTypeMask = 0xF;
constexpr std::uint32_t bsPushLike = 0x1000;
constexpr std::uint32_t bsMultiline = 0x2000;
// statics
constexpr std::uint32_t ssLeft = 0x0;
constexpr std::uint32_t ssCenter = 0x1;
constexpr std::uint32_t ssCenterImage = 0x200;
// edits
constexpr std::uint32_t esMultiline = 0x4;
constexpr std::uint32_t esUppercase = 0x8;
constexpr std::uint32_t esAutoVScroll = 0x40;
constexpr std::uint32_t esOemConvert = 0x400;
constexpr std::uint32_t esWantReturn = 0x1000;
// list boxes
constexpr std::uint32_t lbsNotify = 0x1;
// A list to read only: a click neither selects a row nor takes the keyboard, which stays where
// it was (in the window's keyboard home when the click activated the window).
constexpr std::uint32_t lbsNoSelect = 0x4000;
// extended styles
constexpr std::uint32_t exTopmost = 0x8;
constexpr std::uint32_t exTransparent = 0x20;
constexpr std::uint32_t exClientEdge = 0x200;
// A window that never takes the keyboard: shown without activation, so typing and the keyboard
// letters stay with the window the operator works in.
constexpr std::uint32_t exNoActivate = 0x08000000;
}  // namespace style

// A font as the timer asks for it; the backend finds the nearest it has.
struct Font {
    std::string face;
    int height = 0;  // character-cell height in pixels
    int weight = 400;

    friend bool operator==(const Font&, const Font&) = default;
};

struct ControlTemplate {
    int id = 0;
    ControlClass kind = ControlClass::Static;
    std::string caption;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::optional<Rgb> textColour;
    std::optional<Rgb> backgroundColour;
};

// A window built from a table of controls. Geometry is in dialog units; the table's order is
// the creation order and the stacking order (earlier controls lie above later ones).
struct WindowTemplate {
    std::string caption;
    int width = 0;
    int height = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::optional<Rgb> background;
    // A .bmp file in its own pixel size at the top-left corner of the client area, under the
    // controls, for the life of the window; empty for none. A file that cannot be read shows
    // nothing.
    std::string backgroundBitmap;
    std::vector<ControlTemplate> controls;
    // The control the keyboard goes back to after a mouse click on any button and after Esc in a
    // control that takes characters, so that the operator's next key does what that control
    // does; 0 for none (a clicked button keeps the keyboard, Esc is the control's own).
    int keyboardHome = 0;
    // Where the window first shows: the middle of the screen's work area, or as the left or the
    // right one of a pair side by side in the middle (the main window and the race-day window),
    // the pair's other window `pairWidth` dialog units wide. A pair wider than the screen keeps
    // the left one at the left edge and the right one at the right edge.
    enum class Placement { centre, pairLeft, pairRight };
    Placement placement = Placement::centre;
    int pairWidth = 0;

    const ControlTemplate* find(int id) const {
        for (const auto& control : controls) {
            if (control.id == id) {
                return &control;
            }
        }
        return nullptr;
    }
};

// A popup with a dialog frame and no caption: a thin frame around its client area, and no
// control in it that takes the mouse, so a press anywhere in it is the window's own.
inline bool framed(const WindowTemplate& layout) {
    return (layout.style & style::popup) && (layout.style & style::dialogFrame) &&
           (layout.style & style::caption) != style::caption;
}

// Dialog units of the 6 x 13 base units: 1.5 pixels wide, 1.625 pixels high.
constexpr int dialogToPixelsX(int units) {
    return (units * 3 + 1) / 2;
}
constexpr int dialogToPixelsY(int units) {
    return (units * 13 + 4) / 8;
}
// A picture's pixel size in those dialog units, to the nearest unit (2w/3 and 8h/13 never fall
// half-way).
constexpr int pixelsToDialogX(int pixels) {
    return (pixels * 2 + 1) / 3;
}
constexpr int pixelsToDialogY(int pixels) {
    return (pixels * 8 + 6) / 13;
}

// The left edge of a window `width` pixels wide in a work area from `areaLeft`, `areaWidth`
// pixels wide, placed as its template says (the pair's other window `pairWidth` pixels wide).
constexpr int placedLeft(WindowTemplate::Placement placement, int width, int pairWidth,
                         int areaLeft, int areaWidth) {
    if (placement == WindowTemplate::Placement::centre) {
        return areaLeft + (areaWidth - width) / 2;
    }
    const int both = width + pairWidth;
    const int left = areaLeft + (both < areaWidth ? (areaWidth - both) / 2 : 0);
    if (placement == WindowTemplate::Placement::pairLeft) {
        return left;
    }
    const int right = left + pairWidth;
    return right + width > areaLeft + areaWidth ? areaLeft + areaWidth - width : right;
}

// The dots per inch a window is drawn at on a screen set to `systemDpi`: the system's own,
// lowered (never below 96) until the window fits the work area with its frame, side by side
// with the pair's other window when it stands in a pair. Client sizes are in pixels at 96 dpi;
// the frame adds `frameWidth` on each side and `frameHeight` in all (caption and borders).
constexpr int fittedDpi(int systemDpi, int clientWidth, int clientHeight, int pairClientWidth,
                        int frameWidth, int frameHeight, int areaWidth, int areaHeight) {
    constexpr int baseDpi = 96;
    if (systemDpi <= baseDpi || clientWidth <= 0 || clientHeight <= 0) {
        return baseDpi;
    }
    const int frames = pairClientWidth > 0 ? 4 * frameWidth : 2 * frameWidth;
    const int acrossDpi = (areaWidth - frames) * baseDpi / (clientWidth + pairClientWidth);
    const int downDpi = (areaHeight - frameHeight) * baseDpi / clientHeight;
    const int fits = acrossDpi < downDpi ? acrossDpi : downDpi;
    if (fits >= systemDpi) {
        return systemDpi;
    }
    return fits > baseDpi ? fits : baseDpi;
}

}  // namespace zanto::platform
