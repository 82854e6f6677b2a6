// Win32Window: the owner-data list box, which draws the program's items.
#include "platform/win32/win32_window_parts.h"

#include "platform/win32/win32_fonts.h"
#include "platform/win32/win32_text.h"

namespace zanto::platform::win32 {

void Win32Window::addItem(int control, std::string_view item) {
    if (Control* c = find(control); c && c->isList()) {
        c->items.add(item);
        // The list box is told only how many rows there are; drawItem fetches their text from
        // items. The item is therefore added before the count that lets its row be drawn.
        SendMessageW(c->hwnd, LB_SETCOUNT, static_cast<WPARAM>(c->items.count()), 0);
    }
}

void Win32Window::setItems(int control, std::shared_ptr<const ItemList> items) {
    if (Control* c = find(control); c && c->isList()) {
        c->items.hand(std::move(items));
        // The count comes from c->items, as the parameter has been moved from.
        SendMessageW(c->hwnd, LB_SETCOUNT, static_cast<WPARAM>(c->items.count()), 0);
    }
}

int Win32Window::itemCount(int control) const {
    const Control* c = find(control);
    return (c && c->isList()) ? c->items.count() : 0;
}

std::string Win32Window::item(int control, int index) const {
    const Control* c = find(control);
    return (c && c->isList()) ? c->items.item(index) : std::string{};
}

void Win32Window::selectItem(int control, int index) {
    if (Control* c = find(control); c && c->isList()) {
        const bool inRange = index >= 0 && index < c->items.count();
        // An index of -1 clears the selection: with 3 items, 0 to 2 select a row, while 3 or -5
        // leave none selected.
        SendMessageW(c->hwnd, LB_SETCURSEL, inRange ? static_cast<WPARAM>(index) : WPARAM(-1), 0);
    }
}

int Win32Window::selectedItem(int control) const {
    const Control* c = find(control);
    if (c == nullptr || !c->isList()) {
        return -1;
    }
    const auto selected = SendMessageW(c->hwnd, LB_GETCURSEL, 0, 0);
    return selected == LB_ERR ? -1 : static_cast<int>(selected);
}

// Answers WM_DRAWITEM; false tells onMessage that the item belongs to no list of this window.
bool Win32Window::drawItem(const DRAWITEMSTRUCT& item) {
    Control* c = findByHandle(item.hwndItem);
    if (c == nullptr || !c->isList()) {
        return false;
    }
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const COLORREF back =
        selected ? GetSysColor(COLOR_HIGHLIGHT)
                 : toColorRef(c->layout->backgroundColour.value_or(Rgb{255, 255, 255}));
    const COLORREF fore = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                   : toColorRef(c->layout->textColour.value_or(Rgb{0, 0, 0}));
    HDC dc = item.hDC;
    SetBkColor(dc, back);
    SetTextColor(dc, fore);
    // The fallback is the same font as dialogFont, by which WM_MEASUREITEM sets the row height.
    // Win32Fonts owns the handle, so it is deselected below but not deleted.
    HGDIOBJ old = SelectObject(
        dc, context_.fonts->get(c->font.face.empty() ? Font{"MS Sans Serif", -11, 400} : c->font,
                                dpi_));
    // The system passes an item of -1 for an empty list that has the focus: the row is then filled
    // without text.
    const std::wstring text = item.itemID == static_cast<UINT>(-1)
                                  ? std::wstring{}
                                  : toWide(c->items.item(static_cast<int>(item.itemID)));
    RECT area = item.rcItem;
    // ETO_OPAQUE fills the whole row with the back colour in the same call, so nothing of the
    // former text remains; ETO_CLIPPED cuts a long item at the row's edge.
    ExtTextOutW(dc, area.left + 2, area.top, ETO_OPAQUE | ETO_CLIPPED, &area, text.c_str(),
                static_cast<UINT>(text.size()), nullptr);
    if (item.itemState & ODS_FOCUS) {
        // Drawn by XOR, so it has to follow the fill.
        DrawFocusRect(dc, &area);
    }
    SelectObject(dc, old);
    return true;
}

}  // namespace zanto::platform::win32
