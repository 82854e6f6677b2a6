#include "platform/win32/win32_window.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/native_keys.h"
#include "platform/picture_difference.h"
#include "platform/refresh_interval.h"
#include "platform/win32/win32_edit.h"
#include "platform/win32/win32_fonts.h"
#include "platform/win32/win32_text.h"
#include "platform/windows1252.h"

namespace zanto::platform::win32 {

namespace {

constexpr UINT_PTR controlSubclass = 1;
// Window styles of the table that a top-level window of this class takes as they are: the low
// word holds the dialog template's own bits.
constexpr DWORD windowStyleMask = 0xFFFF0000;

COLORREF toColorRef(Rgb c) {
    return RGB(c.r, c.g, c.b);
}

std::uint32_t keyOf(Rgb c) {
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

constexpr NamedKey namedKeys[] = {
    {VK_SPACE, vk::space},
    {VK_RETURN, vk::enter},
    {VK_BACK, vk::back},
    {VK_F4, vk::f4},
};

unsigned virtualKeyOf(WPARAM key) {
    return virtualKeyFrom(static_cast<std::int64_t>(key), namedKeys);
}

bool isKeyDown(UINT message) {
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
}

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

int screenRefreshIntervalMs() {
    int hz = 0;
    if (HDC screen = GetDC(nullptr)) {
        hz = GetDeviceCaps(screen, VREFRESH);
        ReleaseDC(nullptr, screen);
    }
    // 0 and 1 mean the hardware's default rate.
    return refreshIntervalMs(hz > 1 ? hz : 0);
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
    std::string caption;  // a list box's window text
    EditPaste paste;
    std::deque<std::pair<MSG, std::wstring>> heldKeys;  // keys typed during a paste

    bool isEdit() const { return layout->kind == ControlClass::Edit; }
    bool isList() const { return layout->kind == ControlClass::ListBox; }
    bool isStatic() const { return layout->kind == ControlClass::Static; }
    bool capitals() const { return (layout->style & style::esUppercase) != 0; }
};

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

int Win32Window::scaled(int pixels) const {
    return context_.fonts->scaled(pixels);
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
    RECT frame{0, 0, scaled(dialogToPixelsX(layout_.width)),
               scaled(dialogToPixelsY(layout_.height))};
    AdjustWindowRectEx(&frame, windowStyle, FALSE, exStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int x = work.left + (work.right - work.left - width) / 2;
    const int y = work.top + (work.bottom - work.top - height) / 2;

    hwnd_ = CreateWindowExW(exStyle, className, toWide(layout_.caption).c_str(), windowStyle, x, y,
                            width, height, nullptr, nullptr, context_.instance, this);

    refreshMs_ = screenRefreshIntervalMs();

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
            controlStyle &= ~static_cast<DWORD>(WS_TABSTOP);
            break;
        case ControlClass::Static:
            // Panels take no clicks; their pictures are drawn here.
            controlStyle |= SS_NOPREFIX;
            break;
        case ControlClass::Edit:
            if (t.style & style::esUppercase) {
                makeCapitals(caption);
            }
            break;
        case ControlClass::ListBox:
            // No item of its own: it draws the program's list, of any length, and keeps the size
            // of its table rather than a whole number of rows.
            controlStyle |= LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT;
            controlStyle &= ~static_cast<DWORD>(LBS_SORT | LBS_HASSTRINGS);
            control->caption = t.caption;
            caption.clear();
            break;
    }
    control->hwnd = CreateWindowExW(
        exStyle, classNameOf(t.kind), caption.c_str(), controlStyle, scaled(dialogToPixelsX(t.x)),
        scaled(dialogToPixelsY(t.y)), scaled(dialogToPixelsX(t.width)),
        scaled(dialogToPixelsY(t.height)), hwnd_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(t.id)), context_.instance, nullptr);
    SendMessageW(control->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(context_.fonts->dialogFont()),
                 FALSE);
    if (control->isEdit()) {
        SendMessageW(control->hwnd, EM_SETLIMITTEXT, 0, 0);  // as much as memory holds
    }
    if (control->isList()) {
        control->itemHeight = context_.fonts->lineHeight(context_.fonts->dialogFont());
        SendMessageW(control->hwnd, LB_SETITEMHEIGHT, 0, control->itemHeight);
    }
    SetWindowSubclass(control->hwnd, &Win32Window::controlProc, controlSubclass,
                      reinterpret_cast<DWORD_PTR>(this));
    // Created in table order, each below the ones before: earlier controls lie above.
    SetWindowPos(control->hwnd, HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    controls_[t.id] = std::move(control);
}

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

std::string Win32Window::text(int control) const {
    const Control* c = find(control);
    if (c == nullptr) {
        return {};
    }
    if (c->isList()) {
        return c->caption;
    }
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
        c->paste.drop();
        if (c->capitals()) {
            makeCapitals(wide);
        }
        SetWindowTextW(c->hwnd, wide.c_str());
        SendMessageW(c->hwnd, EM_EMPTYUNDOBUFFER, 0, 0);
        return;
    }
    SetWindowTextW(c->hwnd, wide.c_str());
    if (c->isStatic() && (c->layout->exStyle & style::exTransparent) &&
        !c->layout->backgroundColour) {
        // What lies behind a see-through label shows again under its new text.
        RECT area;
        GetWindowRect(c->hwnd, &area);
        MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&area), 2);
        repainting_ = true;
        RedrawWindow(hwnd_, &area, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        repainting_ = false;
    }
}

void Win32Window::appendText(int control, std::string_view text) {
    Control* c = find(control);
    if (c == nullptr || !c->isEdit()) {
        return;
    }
    std::wstring wide = toWide(text);
    if (c->capitals()) {
        makeCapitals(wide);
    }
    appendToEdit(c->hwnd, wide);
}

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

int Win32Window::focus() const {
    HWND focused = GetFocus();
    if (focused != nullptr && GetAncestor(focused, GA_ROOT) == hwnd_) {
        return controlOf(focused);
    }
    return focus_;
}

void Win32Window::setFocus(int control) {
    Control* c = find(control);
    if (c == nullptr || c->isStatic()) {
        return;
    }
    focus_ = control;
    if (IsWindowVisible(hwnd_) && GetActiveWindow() == hwnd_) {
        SetFocus(c->hwnd);
    }
}

int Win32Window::lineCount(int control) const {
    const Control* c = find(control);
    return (c && c->isEdit()) ? static_cast<int>(SendMessageW(c->hwnd, EM_GETLINECOUNT, 0, 0)) : 0;
}

int Win32Window::firstVisibleLine(int control) const {
    const Control* c = find(control);
    return (c && c->isEdit())
               ? static_cast<int>(SendMessageW(c->hwnd, EM_GETFIRSTVISIBLELINE, 0, 0))
               : 0;
}

void Win32Window::scrollLines(int control, int lines) {
    if (Control* c = find(control); c && c->isEdit()) {
        SendMessageW(c->hwnd, EM_LINESCROLL, 0, lines);
    }
}

void Win32Window::addItem(int control, std::string_view item) {
    if (Control* c = find(control); c && c->isList()) {
        c->items.add(item);
        SendMessageW(c->hwnd, LB_SETCOUNT, static_cast<WPARAM>(c->items.count()), 0);
    }
}

void Win32Window::setItems(int control, std::shared_ptr<const ItemList> items) {
    if (Control* c = find(control); c && c->isList()) {
        c->items.hand(std::move(items));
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

void Win32Window::setFont(int control, const Font& font) {
    Control* c = find(control);
    if (c == nullptr) {
        return;
    }
    c->font = font;
    HFONT made = context_.fonts->get(font);
    SendMessageW(c->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(made), FALSE);
    if (c->isList()) {
        c->itemHeight = context_.fonts->lineHeight(made);
        SendMessageW(c->hwnd, LB_SETITEMHEIGHT, 0, c->itemHeight);
    }
}

Font Win32Window::font(int control) const {
    const Control* c = find(control);
    return c ? c->font : Font{};
}

DialogSize Win32Window::controlSize(int control) const {
    const Control* c = find(control);
    return c ? DialogSize{c->layout->width, c->layout->height} : DialogSize{};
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
    if (!context_.fonts->scales()) {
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

void Win32Window::show() {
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
                SendMessageW(c->hwnd, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
            }
        }
    }
}

void Win32Window::setOpacity(int alpha) {
    if (!layered_) {
        SetWindowLongPtrW(hwnd_, GWL_EXSTYLE,
                          GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) | WS_EX_LAYERED);
        layered_ = true;
    }
    SetLayeredWindowAttributes(hwnd_, 0, static_cast<BYTE>(std::clamp(alpha, 0, 255)), LWA_ALPHA);
}

void Win32Window::setReadOnly(int control, bool readOnly) {
    if (Control* c = find(control); c && c->isEdit()) {
        SendMessageW(c->hwnd, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
    }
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

void Win32Window::takeKey(const MSG& key) {
    if (!isKeyDown(key.message)) {
        input_.post(Message{id_, focus(), msg::keyUp, virtualKeyOf(key.wParam), 0,
                            context_.inputMomentMs(key.time)});
        return;
    }
    ++context_.counters->keyPresses;
    // The characters the key types, as the system's keyboard layout makes them.
    StoredKey stored{key, {}};
    TranslateMessage(&key);
    MSG typed;
    while (PeekMessageW(&typed, key.hwnd, WM_CHAR, WM_DEADCHAR, PM_REMOVE) ||
           PeekMessageW(&typed, key.hwnd, WM_SYSCHAR, WM_SYSDEADCHAR, PM_REMOVE)) {
        if (typed.message == WM_CHAR || typed.message == WM_SYSCHAR) {
            stored.characters.push_back(static_cast<wchar_t>(typed.wParam));
        }
    }
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool alt = (key.lParam & (1 << 29)) != 0;
    const bool system = ((GetKeyState(VK_LWIN) | GetKeyState(VK_RWIN)) & 0x8000) != 0;
    const unsigned char character =
        stored.characters.size() == 1 ? typedCharacter(toByte1252(stored.characters.front())) : 0;
    const bool repeat = (key.lParam & (1 << 30)) != 0;
    const std::uint32_t ticket = keys_.keep(std::move(stored));
    const KeyParams params{character, alt, repeat, ticket, control, system};
    input_.post(Message{id_, focus(), msg::keyDown, virtualKeyOf(key.wParam), params.pack(),
                        context_.inputMomentMs(key.time)});
}

void Win32Window::deliverKey(int control, const Message& key) {
    Control* c = find(control);
    // Only controls that take characters do anything with a key left to them.
    if (c == nullptr || (!c->isEdit() && !c->isList())) {
        return;
    }
    const auto params = KeyParams::unpack(key.lParam);
    MSG native{};
    std::wstring characters;
    if (std::optional<StoredKey> stored = keys_.take(params.ticket)) {
        native = stored->key;
        characters = std::move(stored->characters);
    } else {
        // A key that did not come from the system: made from what the message says.
        native.message = params.alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        native.wParam = key.wParam == vk::other ? 0 : key.wParam;
        native.lParam = 1 | (params.alt ? (1 << 29) : 0) | (params.repeat ? (1 << 30) : 0);
        if (params.character != 0) {
            characters.push_back(toWideChar(params.character));
        }
    }
    if (c->paste.active()) {
        c->heldKeys.emplace_back(native, std::move(characters));
        return;
    }
    sendKeyToControl(*c, native, characters);
}

void Win32Window::sendKeyToControl(Control& control, const MSG& key,
                                   const std::wstring& characters) {
    if (key.wParam != 0) {
        SendMessageW(control.hwnd, key.message, key.wParam, key.lParam);
    }
    for (wchar_t character : characters) {
        std::wstring one(1, character);
        if (control.isEdit() && control.capitals()) {
            makeCapitals(one);
        }
        SendMessageW(control.hwnd, key.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, one[0],
                     key.lParam);
    }
}

void Win32Window::continueWork() {
    for (auto& [id, c] : controls_) {
        if (!c->isEdit() || !c->paste.active()) {
            continue;
        }
        if (!c->paste.continueTurn()) {
            while (!c->heldKeys.empty() && !c->paste.active()) {
                auto [key, characters] = std::move(c->heldKeys.front());
                c->heldKeys.pop_front();
                sendKeyToControl(*c, key, characters);
            }
        }
    }
}

bool Win32Window::hasWork() const {
    return std::any_of(controls_.begin(), controls_.end(),
                       [](const auto& entry) { return entry.second->paste.active(); });
}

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
    HGDIOBJ old = SelectObject(
        dc, context_.fonts->get(c->font.face.empty() ? Font{"MS Sans Serif", -11, 400} : c->font));
    const std::wstring text = item.itemID == static_cast<UINT>(-1)
                                  ? std::wstring{}
                                  : toWide(c->items.item(static_cast<int>(item.itemID)));
    RECT area = item.rcItem;
    ExtTextOutW(dc, area.left + 2, area.top, ETO_OPAQUE | ETO_CLIPPED, &area, text.c_str(),
                static_cast<UINT>(text.size()), nullptr);
    if (item.itemState & ODS_FOCUS) {
        DrawFocusRect(dc, &area);
    }
    SelectObject(dc, old);
    return true;
}

LRESULT Win32Window::colours(HDC dc, HWND hwnd, UINT message) {
    Control* c = findByHandle(hwnd);
    if (c == nullptr) {
        return reinterpret_cast<LRESULT>(windowBrush());
    }
    const ControlTemplate& t = *c->layout;
    if (t.textColour) {
        SetTextColor(dc, toColorRef(*t.textColour));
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

LRESULT CALLBACK Win32Window::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* window = static_cast<Win32Window*>(create->lpCreateParams);
        window->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (window == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return window->onMessage(message, wParam, lParam);
}

std::int64_t Win32Window::messageMoment() const {
    return context_.inputMomentMs(static_cast<std::uint32_t>(GetMessageTime()));
}

LRESULT Win32Window::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // Buttons report their clicks; the edit's and the list's notifications mean nothing
            // to the timer.
            if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
                const Control* c = findByHandle(reinterpret_cast<HWND>(lParam));
                if (c != nullptr && c->layout->kind == ControlClass::Button) {
                    input_.buttonClicked(id_, c->layout->id, messageMoment());
                }
            }
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
            return colours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), message);
        case WM_ERASEBKGND:
            paintBackground(reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(hwnd_, &paint);
            EndPaint(hwnd_, &paint);
            // The forced repaint of the paint handler itself must not ask for another one.
            if (!repainting_) {
                input_.invalidate(id_);
            }
            return 0;
        }
        case WM_MEASUREITEM: {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            measure->itemHeight =
                static_cast<UINT>(context_.fonts->lineHeight(context_.fonts->dialogFont()));
            return TRUE;
        }
        case WM_DRAWITEM:
            return drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) ? TRUE : FALSE;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focused = GetFocus();
                if (focused != nullptr && GetAncestor(focused, GA_ROOT) == hwnd_) {
                    focus_ = controlOf(focused);
                }
            } else if (Control* c = find(focus_)) {
                // The focus goes back where it was, as a dialog's does.
                SetFocus(c->hwnd);
                return 0;
            }
            break;
        case WM_MOUSEACTIVATE:
            if (layout_.exStyle & style::exNoActivate) {
                return MA_NOACTIVATE;
            }
            break;
        case WM_LBUTTONDOWN:
            // A framed popup has no controls that take the mouse: a left press anywhere in it is
            // the window's own.
            if (framed(layout_)) {
                input_.post(Message{id_, 0, msg::lButtonDown, wParam, lParam & 0xFFFFFFFF,
                                    messageMoment()});
            }
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_CLOSE) {
                input_.post(Message{id_, 0, msg::sysCommand, scClose, 0});
                return 0;
            }
            if ((wParam & 0xFFF0) == SC_KEYMENU) {
                return 0;  // there is no menu; Alt and F10 do nothing
            }
            break;
        case WM_CLOSE:
            input_.post(Message{id_, 0, msg::sysCommand, scClose, 0});
            return 0;
        case WM_TIMER:
            if (wParam == presentTimer) {
                flushPanels();
            } else if (context_.onTimer) {
                context_.onTimer(hwnd_, wParam);
            }
            return 0;
        case MM_JOY1MOVE:
        case MM_JOY1BUTTONDOWN:
        case MM_JOY1BUTTONUP:
            // Stamped when the capture's poll read the device.
            input_.post(Message{id_, 0, message, wParam, lParam, messageMoment()});
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            // The process ends when this returns: the log is saved first.
            if (wParam != 0 && context_.onSessionEnd) {
                context_.onSessionEnd();
            }
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Win32Window::controlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR data) {
    auto* window = reinterpret_cast<Win32Window*>(data);
    if (Control* c = window->findByHandle(hwnd)) {
        return window->onControlMessage(*c, message, wParam, lParam);
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT Win32Window::onControlMessage(Control& control, UINT message, WPARAM wParam,
                                      LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            if (control.isStatic() && !control.picture.empty()) {
                PAINTSTRUCT paint;
                HDC dc = BeginPaint(control.hwnd, &paint);
                paintPanel(control, dc);
                EndPaint(control.hwnd, &paint);
                return 0;
            }
            break;
        case WM_ERASEBKGND:
            if (control.isStatic() && !control.picture.empty()) {
                return 1;
            }
            break;
        case WM_PASTE:
            if (control.isEdit()) {
                if ((GetWindowLongPtrW(control.hwnd, GWL_STYLE) & ES_READONLY) == 0) {
                    control.paste.start(control.hwnd, control.capitals());
                }
                return 0;
            }
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(control.hwnd, &Win32Window::controlProc, controlSubclass);
            break;
        default:
            break;
    }
    return DefSubclassProc(control.hwnd, message, wParam, lParam);
}

}  // namespace zanto::platform::win32
