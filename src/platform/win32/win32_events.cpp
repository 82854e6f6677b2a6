// Win32Window: the window procedure and the controls' subclass, answering the system's messages.
#include "platform/win32/win32_window_parts.h"

#include <commctrl.h>

#include "platform/win32/win32_fonts.h"

namespace zanto::platform::win32 {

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
                static_cast<UINT>(context_.fonts->lineHeight(context_.fonts->dialogFont(dpi_)));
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
        case WM_LBUTTONUP:
            // After the button's own handling, which clicks when the mouse is still over it.
            if (control.layout->kind == ControlClass::Button) {
                const LRESULT result = DefSubclassProc(control.hwnd, message, wParam, lParam);
                input_.post(
                    Message{id_, control.layout->id, msg::lButtonUp, 0, 0, messageMoment()});
                return result;
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            // A list to read: the press selects nothing and leaves the keyboard where it is; its
            // scroll bar, outside the client area, still scrolls.
            if (control.readOnlyList()) {
                return 0;
            }
            break;
        case WM_SETFOCUS:
            if (control.readOnlyList()) {
                if (const Control* home = find(layout_.keyboardHome)) {
                    SetFocus(home->hwnd);
                    return 0;
                }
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
