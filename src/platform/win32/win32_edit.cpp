// Win32Window: the edit control (the log box) and the paste spread over the turns of the loop.
#include "platform/win32/win32_window_parts.h"

#include <algorithm>

#include "platform/win32/win32_text.h"

namespace zanto::platform::win32 {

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

void Win32Window::setReadOnly(int control, bool readOnly) {
    if (Control* c = find(control); c && c->isEdit()) {
        SendMessageW(c->hwnd, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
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

}  // namespace zanto::platform::win32
