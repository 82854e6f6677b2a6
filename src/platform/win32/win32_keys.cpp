// Win32Window: key messages turned into the queue's messages, and keys the rules leave to a
// control sent to it with the characters the keyboard layout made of them.
#include "platform/win32/win32_window_parts.h"

#include "platform/native_keys.h"
#include "platform/win32/win32_text.h"
#include "platform/windows1252.h"

namespace zanto::platform::win32 {

namespace {

constexpr NamedKey namedKeys[] = {
    {VK_SPACE, vk::space},   {VK_RETURN, vk::enter}, {VK_BACK, vk::back},
    {VK_ESCAPE, vk::escape}, {VK_F4, vk::f4},
};

unsigned virtualKeyOf(WPARAM key) {
    return virtualKeyFrom(static_cast<std::int64_t>(key), namedKeys);
}

bool isKeyDown(UINT message) {
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
}

}  // namespace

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

}  // namespace zanto::platform::win32
