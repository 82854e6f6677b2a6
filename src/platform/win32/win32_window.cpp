/*
 * Builds a top-level window and its child controls from a template, and gives the program access
 * to them by control id. The scale is chosen once, before the window exists, and every size and
 * font after that goes through it. Each child has a record, found by its id, that keeps what the
 * system's control does not hold for the program, such as a list's caption or the font set. Focus
 * is remembered apart from the system's, so that it can be chosen while the window is hidden or
 * inactive and applied when it is shown or activated. The window class must be registered before
 * the first window is made.
 */
#include "platform/win32/win32_window.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/win32_fonts.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_window_parts.h"

namespace zanto::platform::win32 {

namespace {

// Window styles of the table that a top-level window of this class takes as they are: the low
// word holds the dialog template's own bits.
constexpr DWORD windowStyleMask = 0xFFFF0000;

// Static leaves the switch instead of returning, so the last line serves it and gives the function
// a result on every path.
const wchar_t* classNameOf(ControlClass kind) {
    switch (kind) {
        case ControlClass::Button:
            return L"BUTTON";
        case ControlClass::Edit:
            return L"EDIT";
        case ControlClass::ListBox:
            return L"LISTBOX";
        case ControlClass::Static:
            break;
    }
    return L"STATIC";
}

}  // namespace

// No background brush is set, so the system's default erasing paints nothing in these windows.
void Win32Window::registerClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &Win32Window::windowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = className;
    RegisterClassExW(&windowClass);
}

Win32Window::Win32Window(WindowId id, const WindowTemplate& layout, InputSink& input,
                         WindowContext& context)
    : id_(id), layout_(layout), input_(input), context_(context) {
    build();
}

// The order matters: onGone is told while the window and its controls still stand, then the
// subclass and the user data are taken away, so that messages sent during DestroyWindow do not
// find this object through them. The bitmap and the brushes go last, once nothing can paint with
// them.
Win32Window::~Win32Window() {
    if (context_.onGone) {
        context_.onGone(this);
    }
    for (auto& [id, control] : controls_) {
        RemoveWindowSubclass(control->hwnd, &Win32Window::controlProc, controlSubclass);
    }
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
    if (background_ != nullptr) {
        DeleteObject(background_);
    }
    for (auto& [colour, brush] : brushes_) {
        DeleteObject(brush);
    }
}

// MulDiv rounds to the nearest: at one and a half times the base dpi, 5 pixels become 8. Because
// of the rounding, a sum of scaled parts can differ from the scaled sum.
int Win32Window::scaled(int pixels) const {
    return MulDiv(pixels, dpi_, Win32Fonts::baseDpi);
}

void Win32Window::build() {
    if (!layout_.backgroundBitmap.empty()) {
        // A file name, unlike the texts, may hold any character: it is widened as 1252 too, the
        // program's own encoding of its names.
        background_ =
            static_cast<HBITMAP>(LoadImageW(nullptr, toWide(layout_.backgroundBitmap).c_str(),
                                            IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        BITMAP info{};
        if (background_ != nullptr && GetObjectW(background_, sizeof info, &info) != 0) {
            backgroundSize_ = SIZE{info.bmWidth, info.bmHeight};
        }
    }
    DWORD windowStyle = (layout_.style & windowStyleMask) | WS_CLIPSIBLINGS;
    // All the caption's bits must be there: in Win32 it is made of the border and dialog frame
    // bits, and either may stand alone on a window without a caption.
    if ((layout_.style & style::caption) == style::caption) {
        windowStyle |= WS_OVERLAPPED;
    } else {
        windowStyle |= WS_POPUP;
    }
    DWORD exStyle = 0;
    if (layout_.exStyle & style::exTopmost) {
        exStyle |= WS_EX_TOPMOST;
    }
    if (layout_.exStyle & style::exNoActivate) {
        // Not in the task bar either, as a tool window.
        exStyle |= WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;
    }
    // The whole screen stands in for the work area if the system call fails and leaves the
    // rectangle as it is.
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Large fonts on a small screen: the window, and the pair it stands in, on the screen whole
    // at a smaller scale rather than cut off at the screen's edges.
    RECT frameOnly{0, 0, 0, 0};
    // An empty client area grows to the frame alone. A result of -8, -31, 8, 8 means a side border
    // of 8 and 39 pixels of height on top of the client's.
    AdjustWindowRectEx(&frameOnly, windowStyle, FALSE, exStyle);
    // Must be set before the first call of scaled() below, and before the fonts are asked for.
    dpi_ = fittedDpi(context_.fonts->systemDpi(), dialogToPixelsX(layout_.width),
                     dialogToPixelsY(layout_.height), dialogToPixelsX(layout_.pairWidth),
                     -frameOnly.left, frameOnly.bottom - frameOnly.top, work.right - work.left,
                     work.bottom - work.top);
    RECT frame{0, 0, scaled(dialogToPixelsX(layout_.width)),
               scaled(dialogToPixelsY(layout_.height))};
    AdjustWindowRectEx(&frame, windowStyle, FALSE, exStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // The pair's other window has the same frame.
    const int pairWidth = layout_.pairWidth > 0 ? width - scaled(dialogToPixelsX(layout_.width)) +
                                                      scaled(dialogToPixelsX(layout_.pairWidth))
                                                : 0;
    // A pair width of 0 stands for a window that has no pair.
    const int x =
        placedLeft(layout_.placement, width, pairWidth, work.left, work.right - work.left);
    // Never with the caption above the screen, where it could not be taken to move it.
    const int y = static_cast<int>(work.top) +
                  std::max(0, static_cast<int>(work.bottom - work.top - height) / 2);

    // The object goes along as the creation parameter, because messages arrive before this call
    // returns and hwnd_ is assigned.
    hwnd_ = CreateWindowExW(exStyle, className, toWide(layout_.caption).c_str(), windowStyle, x, y,
                            width, height, nullptr, nullptr, context_.instance, this);

    refreshMs_ = screenRefreshIntervalMs();

    // The controls come after the window, which is their parent. Each keeps a pointer to its entry
    // in this list, so the list must not change while they live.
    for (const ControlTemplate& t : layout_.controls) {
        createControl(t);
    }
}

void Win32Window::createControl(const ControlTemplate& t) {
    auto control = std::make_unique<Control>();
    control->layout = &t;
    DWORD controlStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | t.style;
    DWORD exStyle = 0;
    if (t.exStyle & style::exClientEdge) {
        exStyle |= WS_EX_CLIENTEDGE;
    }
    if (t.exStyle & style::exTransparent) {
        exStyle |= WS_EX_TRANSPARENT;
    }
    std::wstring caption = toWide(t.caption);
    switch (t.kind) {
        case ControlClass::Button:
            // Buttons are never tab stops, whatever the table says.
            controlStyle &= ~static_cast<DWORD>(WS_TABSTOP);
            break;
        case ControlClass::Static:
            // Panels take no clicks; their pictures are drawn here.
            controlStyle |= SS_NOPREFIX;
            if (t.style & style::ssCenterImage) {
                // A single line too long for the control ends in an ellipsis, not at its edge.
                controlStyle |= SS_ENDELLIPSIS;
            }
            break;
        case ControlClass::Edit:
            // The first text gets its capitals here, as setText gives them to later ones.
            if (t.style & style::esUppercase) {
                makeCapitals(caption);
            }
            break;
        case ControlClass::ListBox:
            // No item of its own: it draws the program's list, of any length, and keeps the size
            // of its table rather than a whole number of rows.
            controlStyle |= LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT;
            // LBS_NODATA is allowed only for a list that neither sorts nor holds strings, so these
            // bits are removed even when the table sets them.
            controlStyle &= ~static_cast<DWORD>(LBS_SORT | LBS_HASSTRINGS);
            // A list's caption stays in the record, where text() and setText() use it, and the
            // window itself gets none.
            control->caption = t.caption;
            caption.clear();
            break;
    }
    // For a child window the menu argument carries the control's id. Position and size are each
    // converted from dialog units to pixels, then scaled.
    control->hwnd = CreateWindowExW(
        exStyle, classNameOf(t.kind), caption.c_str(), controlStyle, scaled(dialogToPixelsX(t.x)),
        scaled(dialogToPixelsY(t.y)), scaled(dialogToPixelsX(t.width)),
        scaled(dialogToPixelsY(t.height)), hwnd_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(t.id)), context_.instance, nullptr);
    SendMessageW(control->hwnd, WM_SETFONT,
                 reinterpret_cast<WPARAM>(context_.fonts->dialogFont(dpi_)), FALSE);
    if (control->isEdit()) {
        SendMessageW(control->hwnd, EM_SETLIMITTEXT, 0, 0);  // as much as memory holds
    }
    if (control->isList()) {
        // An owner-drawn row does not take its height from the font by itself, so it is set here
        // and again in setFont.
        control->itemHeight = context_.fonts->lineHeight(context_.fonts->dialogFont(dpi_));
        SendMessageW(control->hwnd, LB_SETITEMHEIGHT, 0, control->itemHeight);
    }
    // The destructor removes the subclass by this same procedure and id pair.
    SetWindowSubclass(control->hwnd, &Win32Window::controlProc, controlSubclass,
                      reinterpret_cast<DWORD_PTR>(this));
    // Created in table order, each below the ones before: earlier controls lie above.
    SetWindowPos(control->hwnd, HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    controls_[t.id] = std::move(control);
}

// Null for an unknown id, which the callers here treat as nothing to do or an empty answer.
Win32Window::Control* Win32Window::find(int control) {
    auto it = controls_.find(control);
    return it == controls_.end() ? nullptr : it->second.get();
}

const Win32Window::Control* Win32Window::find(int control) const {
    auto it = controls_.find(control);
    return it == controls_.end() ? nullptr : it->second.get();
}

Win32Window::Control* Win32Window::findByHandle(HWND hwnd) {
    for (auto& [id, control] : controls_) {
        if (control->hwnd == hwnd) {
            return control.get();
        }
    }
    return nullptr;
}

HWND Win32Window::controlHandle(int control) const {
    const Control* c = find(control);
    return c ? c->hwnd : nullptr;
}

// Climbs from the handle through its parents, so a window inside a control counts as that control.
// 0 when the climb reaches this window or runs out of parents.
int Win32Window::controlOf(HWND hwnd) const {
    for (; hwnd != nullptr && hwnd != hwnd_; hwnd = GetParent(hwnd)) {
        for (const auto& [id, control] : controls_) {
            if (control->hwnd == hwnd) {
                return id;
            }
        }
    }
    return 0;
}

std::string Win32Window::text(int control) const {
    const Control* c = find(control);
    if (c == nullptr) {
        return {};
    }
    if (c->isList()) {
        return c->caption;
    }
    // One more than the length, for the terminating null. The count really copied then cuts the
    // string to size.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(c->hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(c->hwnd, text.data(), static_cast<int>(text.size()))));
    return fromWide(text);
}

void Win32Window::setText(int control, std::string_view text) {
    Control* c = find(control);
    if (c == nullptr) {
        return;
    }
    if (c->isList()) {
        c->caption = text;
        return;
    }
    std::wstring wide = toWide(text);
    if (c->isEdit()) {
        // Before the new text goes in: a paste left running would insert at a position counted in
        // the old one.
        c->paste.drop();
        if (c->capitals()) {
            makeCapitals(wide);
        }
        SetWindowTextW(c->hwnd, wide.c_str());
        SendMessageW(c->hwnd, EM_EMPTYUNDOBUFFER, 0, 0);
        // The next key types after the text, not before it; the view stays at the top.
        const auto end = static_cast<WPARAM>(GetWindowTextLengthW(c->hwnd));
        // Setting the selection does not scroll an edit control by itself; that would take
        // EM_SCROLLCARET.
        SendMessageW(c->hwnd, EM_SETSEL, end, static_cast<LPARAM>(end));
        return;
    }
    SetWindowTextW(c->hwnd, wide.c_str());
    if (c->isStatic() && (c->layout->exStyle & style::exTransparent) &&
        !c->layout->backgroundColour) {
        // What lies behind a see-through label shows again under its new text.
        RECT area;
        GetWindowRect(c->hwnd, &area);
        // From screen to this window's client coordinates, the rectangle passed as its two corner
        // points.
        MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&area), 2);
        // The flag covers the whole redraw, because RDW_UPDATENOW has the painting done before the
        // call returns.
        repainting_ = true;
        RedrawWindow(hwnd_, &area, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        repainting_ = false;
    }
}

// False for an unknown id, for a control that is no button and for the indeterminate state.
bool Win32Window::checked(int control) const {
    const Control* c = find(control);
    return c && c->layout->kind == ControlClass::Button &&
           SendMessageW(c->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Window::setChecked(int control, bool checked) {
    if (Control* c = find(control); c && c->layout->kind == ControlClass::Button) {
        SendMessageW(c->hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

// The live focus counts while it is in this window, and gives 0 when no control has it. Otherwise
// the answer is the control last chosen through setFocus.
int Win32Window::focus() const {
    HWND focused = GetFocus();
    if (focused != nullptr && GetAncestor(focused, GA_ROOT) == hwnd_) {
        return controlOf(focused);
    }
    return focus_;
}

void Win32Window::setFocus(int control) {
    Control* c = find(control);
    if (c == nullptr || c->isStatic() || c->readOnlyList()) {
        return;
    }
    focus_ = control;
    // SetFocus would activate an inactive window, so there the choice is only remembered, for
    // show() or activate() to apply.
    if (IsWindowVisible(hwnd_) && GetActiveWindow() == hwnd_) {
        SetFocus(c->hwnd);
    }
}

void Win32Window::setFont(int control, const Font& font) {
    Control* c = find(control);
    if (c == nullptr) {
        return;
    }
    // Recorded for font() to return. createControl gives the window its dialog font without
    // recording it here.
    c->font = font;
    HFONT made = context_.fonts->get(font, dpi_);
    SendMessageW(c->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(made), FALSE);
    if (c->isList()) {
        c->itemHeight = context_.fonts->lineHeight(made);
        SendMessageW(c->hwnd, LB_SETITEMHEIGHT, 0, c->itemHeight);
    }
}

void Win32Window::activate() {
    SetForegroundWindow(hwnd_);
    SetActiveWindow(hwnd_);
    // The focus comes after the activation, which can move it by itself.
    if (Control* c = find(focus_)) {
        SetFocus(c->hwnd);
    }
}

Font Win32Window::font(int control) const {
    const Control* c = find(control);
    return c ? c->font : Font{};
}

// In the table's dialog units, before any scaling, not in pixels.
DialogSize Win32Window::controlSize(int control) const {
    const Control* c = find(control);
    return c ? DialogSize{c->layout->width, c->layout->height} : DialogSize{};
}

void Win32Window::show() {
    // A window that must not take activation is shown without it, and the focus stays where it
    // was.
    const bool activate = (layout_.exStyle & style::exNoActivate) == 0;
    ShowWindow(hwnd_, activate ? SW_SHOW : SW_SHOWNOACTIVATE);
    if (activate) {
        SetForegroundWindow(hwnd_);
        SetActiveWindow(hwnd_);
        if (Control* c = find(focus_)) {
            SetFocus(c->hwnd);
        }
    }
    UpdateWindow(hwnd_);
    // The selection of a list filled while hidden is brought into view now that it shows.
    for (auto& [id, c] : controls_) {
        if (c->isList()) {
            const auto selected = SendMessageW(c->hwnd, LB_GETCURSEL, 0, 0);
            if (selected != LB_ERR) {
                // Selecting the same row again changes nothing but makes the list scroll to it.
                SendMessageW(c->hwnd, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
            }
        }
    }
}

void Win32Window::setOpacity(int alpha) {
    if (!layered_) {
        // The layered style must be there before the opacity can be set. It is added at the first
        // call and kept, even at full opacity.
        SetWindowLongPtrW(hwnd_, GWL_EXSTYLE,
                          GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) | WS_EX_LAYERED);
        layered_ = true;
    }
    // Clamped before the cast, which would otherwise wrap: 300 would become 44, nearly
    // transparent, instead of 255.
    SetLayeredWindowAttributes(hwnd_, 0, static_cast<BYTE>(std::clamp(alpha, 0, 255)), LWA_ALPHA);
}

}  // namespace zanto::platform::win32
