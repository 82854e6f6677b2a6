#pragma once

#include <cstdint>

#include "platform/messages.h"

namespace zanto::platform::fake {

// Operator input that a test puts in at a chosen virtual time.
struct FakeInput {
    enum class Kind {
        Click,
        PressOff,
        WindowClick,
        KeyDown,
        KeyUp,
        JoystickButtons,
        JoystickMove,
        SystemClose
    };

    Kind kind = Kind::Click;
    int control = 0;           // Click
    unsigned virtualKey = 0;   // keys
    KeyParams key;             // keys
    std::uintptr_t value = 0;  // joystick: buttons held | changed << 8, or the x position

    static FakeInput click(int control) { return {Kind::Click, control, 0, {}, 0}; }
    // The left button pressed on a button (which takes the focus) and let go off it: no click.
    static FakeInput pressOff(int control) { return {Kind::PressOff, control, 0, {}, 0}; }
    // The left mouse button pressed in the newest visible window, anywhere in it.
    static FakeInput windowClick() { return {Kind::WindowClick, 0, 0, {}, 0}; }
    // A key typed as this character: a letter, ' ' for space, '\r' for Enter, '\b' for Back,
    // '\t' for Tab, '\x1b' for Esc.
    static FakeInput keyDown(char typed, bool alt = false, bool repeat = false);
    // A letter typed with Ctrl held: it types no character.
    static FakeInput controlKeyDown(char letter);
    static FakeInput keyUp(char typed);
    static FakeInput joystickButtons(unsigned held, unsigned changed) {
        return {Kind::JoystickButtons, 0, 0, {}, held | (changed << 8)};
    }
    static FakeInput joystickMove(unsigned x) { return {Kind::JoystickMove, 0, 0, {}, x}; }
    static FakeInput systemClose() { return {Kind::SystemClose, 0, 0, {}, 0}; }
};

}  // namespace zanto::platform::fake
