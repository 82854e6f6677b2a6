// Win32Window: the edit control (the log box): text added, lines near the end read and replaced,
// and the paste spread over the turns of the loop.
#include "platform/win32/win32_window_parts.h"

#include <algorithm>

#include "platform/text_lines.h"
#include "platform/win32/win32_text.h"

namespace zanto::platform::win32 {

// Text for an id that is unknown or not an edit control is dropped silently. Capitals are made on
// the wide copy, so the caller's text stays as it was.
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

std::string Win32Window::lastLines(int control, int count) const {
    const Control* c = find(control);
    if (c == nullptr || !c->isEdit()) {
        return {};
    }
    const EditText read(c->hwnd);
    // A start of npos means there is no such line start to cut at, and the whole text is returned.
    const std::size_t first = lineStartFromEnd(read.text(), count);
    return fromWide(first == std::wstring_view::npos ? read.text() : read.text().substr(first));
}

void Win32Window::replaceLines(int control, int fromEnd, int count, std::string_view text) {
    Control* c = find(control);
    if (c == nullptr || !c->isEdit()) {
        return;
    }
    // The paste's place would no longer be where its next piece goes.
    c->paste.finish();
    LineSpan span;
    {
        // The reader lives only in this block: it is gone before the edit is changed, and just the
        // positions in the wide text are kept.
        const EditText read(c->hwnd);
        span = linesFromEnd(read.text(), fromEnd, count);
    }
    if (!span.valid()) {
        return;
    }
    std::wstring wide = toWide(text);
    if (c->capitals()) {
        makeCapitals(wide);
    }
    replaceInEdit(c->hwnd, static_cast<DWORD>(span.first), static_cast<DWORD>(span.last), wide);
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
    // EM_LINESCROLL takes the vertical distance in lParam: positive lines move towards the end,
    // negative ones back.
    if (Control* c = find(control); c && c->isEdit()) {
        SendMessageW(c->hwnd, EM_LINESCROLL, 0, lines);
    }
}

void Win32Window::setReadOnly(int control, bool readOnly) {
    if (Control* c = find(control); c && c->isEdit()) {
        SendMessageW(c->hwnd, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
    }
}

// Gives each active paste one turn. Keys that deliverKey held back meanwhile are sent once the
// paste is over, in the order they were pressed.
void Win32Window::continueWork() {
    for (auto& [id, c] : controls_) {
        if (!c->isEdit() || !c->paste.active()) {
            continue;
        }
        if (!c->paste.continueTurn()) {
            // A held key can itself start a paste, so the state is looked at again before each
            // one: with a, Ctrl+V and b held, a second paste begins at Ctrl+V and b waits for its
            // end.
            while (!c->heldKeys.empty() && !c->paste.active()) {
                auto [key, characters] = std::move(c->heldKeys.front());
                // Taken off the queue before it is sent, as SendMessageW runs the control's
                // handlers before it returns.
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
