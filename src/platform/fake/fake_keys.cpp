// FakeWindow: a key the rules leave to a control, typed as an edit control types it.
#include "platform/fake/fake_window.h"

#include "platform/windows1252.h"

namespace zanto::platform::fake {

// Only an edit control that is not read-only takes keys. Typing and deleting both happen at the
// end of the text, as no caret is kept.
void FakeWindow::deliverKey(int control, const Message& key) {
    const ControlTemplate* layout = layout_.find(control);
    if (layout == nullptr || layout->kind != ControlClass::Edit || readOnly(control)) {
        return;
    }
    ControlState& s = state(control);
    const auto params = KeyParams::unpack(key.lParam);
    if (key.wParam == vk::enter) {
        s.text += "\r\n";
    } else if (key.wParam == vk::back) {
        // Enter adds two characters, so Back removes the pair together: "ab\r\n" becomes "ab".
        if (s.text.ends_with("\r\n")) {
            s.text.resize(s.text.size() - 2);
        } else if (!s.text.empty()) {
            s.text.pop_back();
        }
    } else if (params.character >= 0x20) {
        // Characters below 0x20, including the 0 of a key that types none, add nothing.
        const unsigned char c =
            isUppercaseEdit(control) ? toUpper1252(params.character) : params.character;
        s.text.push_back(static_cast<char>(c));
    }
}

}  // namespace zanto::platform::fake
