#pragma once

#include <cstdint>
#include <limits>

namespace zanto::platform {

using WindowId = std::uint32_t;

// A message whose time the backend did not give: the queue gives it the moment it is posted.
constexpr std::int64_t unstamped = std::numeric_limits<std::int64_t>::min();

// One message of the thread's queue, addressed to a window (and, for keys, to the control
// that had the focus when the key went down).
struct Message {
    WindowId window = 0;
    int control = 0;
    std::uint32_t id = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    // When the input was made, on the backend's Clock::monotonicMs: the event's own timestamp
    // for keys and clicks (converted to that clock), the poll that read it for the joystick.
    // Races are timed by it, however long the message waited in the queue.
    std::int64_t time = unstamped;
};

// Message numbers the timer's handlers switch on.
namespace msg {
constexpr std::uint32_t destroy = 0x0002;
constexpr std::uint32_t paint = 0x000F;
constexpr std::uint32_t close = 0x0010;
constexpr std::uint32_t keyDown = 0x0100;
constexpr std::uint32_t keyUp = 0x0101;
constexpr std::uint32_t initDialog = 0x0110;
constexpr std::uint32_t command = 0x0111;
constexpr std::uint32_t sysCommand = 0x0112;
constexpr std::uint32_t timer = 0x0113;
constexpr std::uint32_t lButtonDown = 0x0201;
// The left button let go over a control (Message::control) or the window: the shared keyboard
// rules see it, no handler does.
constexpr std::uint32_t lButtonUp = 0x0202;
constexpr std::uint32_t joy1Move = 0x03A0;
constexpr std::uint32_t joy1ButtonDown = 0x03B5;
constexpr std::uint32_t joy1ButtonUp = 0x03B7;
}  // namespace msg

// wParam of msg::sysCommand asking the window to close (Alt+F4, the window manager).
constexpr std::uintptr_t scClose = 0xF060;

// Virtual key codes used by the keyboard rules; letters and digits are their ASCII capitals.
namespace vk {
constexpr unsigned back = 0x08;
constexpr unsigned tab = 0x09;
constexpr unsigned enter = 0x0D;
constexpr unsigned escape = 0x1B;
constexpr unsigned space = 0x20;
constexpr unsigned f4 = 0x73;
constexpr unsigned other = 0xFF;  // any key without a meaning of its own to the rules
}  // namespace vk

// What a key message carries in lParam: the character the key types (Windows-1252, 0 for
// none), whether Alt is held, whether it is an auto-repeat of a held key, a ticket a backend may
// use to find its own record of the key again, and whether Ctrl or the system key (the one with
// the system's logo) is held.
struct KeyParams {
    unsigned char character = 0;
    bool alt = false;
    bool repeat = false;
    std::uint32_t ticket = 0;
    bool control = false;
    bool system = false;

    std::intptr_t pack() const {
        return static_cast<std::intptr_t>(character | (control ? 1u << 27 : 0u) |
                                          (system ? 1u << 28 : 0u) | (alt ? 1u << 29 : 0u) |
                                          (repeat ? 1u << 30 : 0u)) |
               (static_cast<std::intptr_t>(ticket) << 32);
    }
    static KeyParams unpack(std::intptr_t lParam) {
        const auto bits = static_cast<std::uint64_t>(lParam);
        return KeyParams{static_cast<unsigned char>(bits & 0xFF),
                         ((bits >> 29) & 1) != 0,
                         ((bits >> 30) & 1) != 0,
                         static_cast<std::uint32_t>(bits >> 32),
                         ((bits >> 27) & 1) != 0,
                         ((bits >> 28) & 1) != 0};
    }
};

inline std::uint16_t lowWord(std::uintptr_t value) {
    return static_cast<std::uint16_t>(value & 0xFFFF);
}

}  // namespace zanto::platform
