#pragma once

// What the files of Win32Window share: the record of each control, the subclass the controls
// are hooked by, colours as GDI takes them.

#include <windows.h>

#include <deque>
#include <string>
#include <utility>

#include "platform/win32/win32_paste.h"
#include "platform/win32/win32_window.h"

namespace zanto::platform::win32 {

constexpr UINT_PTR controlSubclass = 1;

inline COLORREF toColorRef(Rgb c) {
    return RGB(c.r, c.g, c.b);
}

struct Win32Window::Control {
    const ControlTemplate* layout = nullptr;
    HWND hwnd = nullptr;
    Font font;
    Picture picture;        // a panel's last presented picture
    PictureRect unpainted;  // the part of it that has not reached the screen yet
    bool resized = false;   // the whole panel has not: a new size changes what is left around
    // List boxes hold no items of their own: they draw these.
    ListItems items;
    int itemHeight = 13;
    std::string caption;            // a list box's window text
    std::optional<Rgb> textColour;  // set by the program, in place of the table's
    EditPaste paste;
    std::deque<std::pair<MSG, std::wstring>> heldKeys;  // keys typed during a paste

    bool isEdit() const { return layout->kind == ControlClass::Edit; }
    bool isList() const { return layout->kind == ControlClass::ListBox; }
    bool isStatic() const { return layout->kind == ControlClass::Static; }
    bool capitals() const { return (layout->style & style::esUppercase) != 0; }
    bool readOnlyList() const { return isList() && (layout->style & style::lbsNoSelect) != 0; }
};

}  // namespace zanto::platform::win32
