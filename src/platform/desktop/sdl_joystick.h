#pragma once

#include <SDL_joystick.h>

#include <cstdint>
#include <optional>

#include "platform/native/joystick_service.h"
#include "platform/native/native_window.h"

namespace zanto::platform::desktop {

// Joystick 1 through SDL2's joystick subsystem: device count, capture for one window, polling.
// Works without SDL video and while another toolkit's window has the focus.
class SdlJoystick final : public JoystickService {
  public:
    // Shortest time between two readings, whatever period the capture asks for. The loop handles
    // one message per turn and wakes for every poll: a move at every turn would keep the queue
    // from ever running empty, and paints and timer ticks only come when it is empty.
    static constexpr int minPollMs = 10;
    // Time between two looks for a device while none is open: one plugged in later is read
    // within a second, and a program with none keeps the loop from waking every poll period.
    static constexpr int lookForDeviceMs = 500;

    SdlJoystick();
    ~SdlJoystick() override;
    SdlJoystick(const SdlJoystick&) = delete;
    SdlJoystick& operator=(const SdlJoystick&) = delete;

    int deviceCount() override;
    // Opens the first device; false when there is none yet. The window stays captured either
    // way: a device plugged in later is opened and read at the next poll.
    bool capture(WindowId window, int pollMs, bool changedOnly) override;
    void release() override;

    // Called at every turn of the loop with a monotonic millisecond reading. At most once per
    // poll period (per lookForDeviceMs while no device is open) it reads buttons 1 to 4 and the x
    // axis and posts, to the capturing window, msg::joy1ButtonUp for buttons let go,
    // msg::joy1ButtonDown for buttons pressed (wParam: held buttons | changed buttons << 8) and
    // msg::joy1Move with x in 0..65535 in lParam, all timed at nowMs. A device unplugged while
    // captured is closed; the first device plugged in is reopened.
    void poll(InputSink& input, std::int64_t nowMs);
    // When the next poll is due (nowMs when it is due already); nothing while not captured.
    // Without an open device, only the next look for one.
    std::optional<std::int64_t> nextPollMs(std::int64_t nowMs) const;
    // Whether a device is open and read at every poll.
    bool reading() const { return device_ != nullptr; }

  private:
    int currentPeriodMs() const { return device_ != nullptr ? periodMs_ : lookForDeviceMs; }
    bool open();
    void close();

    bool initialised_ = false;
    SDL_Joystick* device_ = nullptr;
    WindowId window_ = 0;  // 0: not captured
    int periodMs_ = minPollMs;
    bool changedOnly_ = false;
    std::optional<std::int64_t> lastPollMs_;
    // State of the previous reading; empty right after opening, when the first reading only
    // sets it, so buttons held while plugging in are not taken for presses.
    std::optional<unsigned> held_;
    std::optional<std::uint16_t> x_;
};

}  // namespace zanto::platform::desktop
