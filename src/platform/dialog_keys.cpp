/*
 * Turns a key press into a KeyDecision from the window's template, the focused control's id and
 * the key alone; it keeps no state and touches no window. decideKey runs its tests in a fixed
 * order and the first that applies decides, so moving a branch changes the rules. Presses that
 * would click a button go through click, which turns a missing button or a repeat into Swallow.
 */
#include "platform/dialog_keys.h"

#include <cctype>

namespace zanto::platform {

namespace {

bool isButton(const ControlTemplate* control) {
    return control != nullptr && control->kind == ControlClass::Button;
}

bool isPushButton(const ControlTemplate* control) {
    if (!isButton(control)) {
        return false;
    }
    const auto type = control->style & style::bsTypeMask;
    return type == style::bsPushButton || type == style::bsDefPushButton;
}

bool takesCharacters(const ControlTemplate* control) {
    return control != nullptr &&
           (control->kind == ControlClass::Edit || control->kind == ControlClass::ListBox);
}

const ControlTemplate* buttonWithMnemonic(const WindowTemplate& layout, unsigned virtualKey) {
    for (const auto& control : layout.controls) {
        // The first match in template order wins. A caption with no letter gives 0, which equals
        // no letter or digit, and decideKey passes in nothing else.
        if (control.kind == ControlClass::Button &&
            static_cast<unsigned char>(mnemonicOf(control.caption)) == virtualKey) {
            return &control;
        }
    }
    return nullptr;
}

const ControlTemplate* defaultButton(const WindowTemplate& layout) {
    for (const auto& control : layout.controls) {
        if (control.kind == ControlClass::Button &&
            (control.style & style::bsTypeMask) == style::bsDefPushButton) {
            return &control;
        }
    }
    return nullptr;
}

bool isLetterOrDigit(unsigned virtualKey) {
    return (virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9');
}

KeyDecision click(const ControlTemplate* control, KeyParams params) {
    if (control == nullptr || params.repeat) {
        return {KeyDecision::Outcome::Swallow, 0};
    }
    return {KeyDecision::Outcome::Click, control->id};
}

}  // namespace

char mnemonicOf(const std::string& caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') {
            continue;
        }
        // A doubled '&' is skipped as a pair: in "R&&D &Go" the scan goes from index 1 to 3 and
        // later returns 'G'; without the extra step the second '&' would yield 'D'.
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
    }
    return 0;
}

KeyDecision decideKey(const WindowTemplate& layout, int focus, unsigned virtualKey,
                      KeyParams params) {
    const ControlTemplate* focused = layout.find(focus);
    const bool commandLetter = isLetterOrDigit(virtualKey);

    // Stands before the Alt test, so Ctrl+Alt with a letter is decided here; Ctrl with Enter or
    // space passes on to the later tests.
    if (commandLetter && (params.control || params.system)) {
        return takesCharacters(focused) ? KeyDecision{KeyDecision::Outcome::Deliver, focus}
                                        : KeyDecision{KeyDecision::Outcome::Swallow, 0};
    }
    if (params.alt) {
        if (virtualKey == vk::f4) {
            return {params.repeat ? KeyDecision::Outcome::Swallow : KeyDecision::Outcome::Close, 0};
        }
        return commandLetter ? click(buttonWithMnemonic(layout, virtualKey), params)
                             : KeyDecision{KeyDecision::Outcome::Swallow, 0};
    }
    if (virtualKey == vk::enter) {
        const bool editWantsReturn = focused != nullptr && focused->kind == ControlClass::Edit &&
                                     (focused->style & style::esWantReturn) != 0;
        if (editWantsReturn) {
            return {KeyDecision::Outcome::Deliver, focus};
        }
        // Reached before the test for character controls, so Enter in a list box or a plain edit
        // control clicks the default button.
        return click(isPushButton(focused) ? focused : defaultButton(layout), params);
    }
    if (takesCharacters(focused)) {
        // With no home, or already there, Esc is delivered like other keys.
        if (virtualKey == vk::escape && layout.keyboardHome != 0 && focus != layout.keyboardHome) {
            return {KeyDecision::Outcome::Focus, layout.keyboardHome};
        }
        return {KeyDecision::Outcome::Deliver, focus};
    }
    if (virtualKey == vk::space) {
        return isButton(focused) ? click(focused, params)
                                 : KeyDecision{KeyDecision::Outcome::Swallow, 0};
    }
    if (commandLetter) {
        return click(buttonWithMnemonic(layout, virtualKey), params);
    }
    return {KeyDecision::Outcome::Deliver, focus};
}

}  // namespace zanto::platform
