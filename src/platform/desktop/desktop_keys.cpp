// DesktopWindow: key presses and releases turned into messages, and keys the rules leave to a
// control handed back to its widget.
#include <QCoreApplication>
#include <QKeyEvent>

#include "platform/desktop/desktop_window_parts.h"
#include "platform/desktop/held_keys.h"
#include "platform/desktop/text_1252.h"
#include "platform/native_keys.h"

namespace zanto::platform::desktop {

namespace {

// Qt's codes for letters and digits are their ASCII capitals.
constexpr NamedKey namedKeys[] = {
    {Qt::Key_Space, vk::space},    {Qt::Key_Return, vk::enter},  {Qt::Key_Enter, vk::enter},
    {Qt::Key_Backspace, vk::back}, {Qt::Key_Escape, vk::escape}, {Qt::Key_F4, vk::f4},
};

unsigned virtualKeyOf(const QKeyEvent& key) {
    return virtualKeyFrom(key.key(), namedKeys);
}

// Gives 0, meaning no character, unless the key's text is exactly one UTF-16 unit; keys without
// text and longer sequences end up there.
unsigned char characterOf(const QKeyEvent& key) {
    const QString text = key.text();
    return text.size() == 1 ? typedCharacter(toByte1252(text.at(0))) : 0;
}

int qtKeyOf(unsigned virtualKey) {
    return static_cast<int>(nativeKeyFrom(virtualKey, namedKeys, Qt::Key_unknown));
}

// The params carry no Shift, so an event built from them has none either.
Qt::KeyboardModifiers modifiersOf(KeyParams params) {
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::AltModifier, params.alt);
    modifiers.setFlag(Qt::ControlModifier, params.control);
    modifiers.setFlag(Qt::MetaModifier, params.system);
    return modifiers;
}

// Qt's own event lasts only while it is being delivered, but deliverKey may want it later, so
// postKey keeps this copy.
std::unique_ptr<QKeyEvent> copyOf(const QKeyEvent& key) {
    return std::make_unique<QKeyEvent>(key.type(), key.key(), key.modifiers(), key.nativeScanCode(),
                                       key.nativeVirtualKey(), key.nativeModifiers(), key.text(),
                                       key.isAutoRepeat(), key.count());
}

}  // namespace

// The second half of a key's way: postKey kept the Qt event under a ticket, and a message whose
// key is left to the control brings that ticket back here.
void DesktopWindow::deliverKey(int control, const Message& key) {
    Control* c = find(control);
    // Only controls that take characters do anything with a key left to them.
    if (c == nullptr || (c->edit == nullptr && c->list == nullptr)) {
        return;
    }
    const auto params = KeyParams::unpack(key.lParam);
    // Taking the event hands over its ownership. A ticket with nothing kept under it gives null,
    // and the key is then rebuilt below.
    std::unique_ptr<QKeyEvent> event = keys_.take(params.ticket).value_or(nullptr);
    if (!event) {
        // A key that did not come from Qt: make it from what the message says.
        const QString text =
            params.character != 0 ? QString(fromByte1252(params.character)) : QString();
        event = std::make_unique<QKeyEvent>(QEvent::KeyPress,
                                            qtKeyOf(static_cast<unsigned>(key.wParam)),
                                            modifiersOf(params), text, params.repeat);
    }
    // The event passes through filter() again on its way to the widget. This mark lets it through;
    // without it the key would be eaten and posted anew. sendEvent returns only after delivery, so
    // the event outlives the mark.
    passing_ = event.get();
    QCoreApplication::sendEvent(c->widget, event.get());
    passing_ = nullptr;
}

void DesktopWindow::postKey(QKeyEvent& key) {
    ++counters_.keyPresses;
    const std::uint32_t ticket = keys_.keep(copyOf(key));
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    // heldKeys_.press notes the key as held and also tells whether this press is a repeat, so it
    // must run exactly once for each press.
    const KeyParams params{characterOf(key),
                           modifiers.testFlag(Qt::AltModifier),
                           heldKeys_.press(keyIdentity(key)),
                           ticket,
                           modifiers.testFlag(Qt::ControlModifier),
                           modifiers.testFlag(Qt::MetaModifier)};
    input_.post(
        Message{id_, focus(), msg::keyDown, virtualKeyOf(key), params.pack(), inputTime(key)});
}

// filter() eats the release in either case; a keyUp is posted only when heldKeys_ takes it for a
// real one, not for half of a repeat pair.
void DesktopWindow::keyReleased(const QKeyEvent& key) {
    if (heldKeys_.release(keyIdentity(key), key.isAutoRepeat())) {
        input_.post(Message{id_, focus(), msg::keyUp, virtualKeyOf(key), 0, inputTime(key)});
    }
}

}  // namespace zanto::platform::desktop
