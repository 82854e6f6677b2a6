#include "platform/desktop/sdl_joystick.h"

#include <SDL.h>

#include <algorithm>

namespace zanto::platform::desktop {

namespace {

constexpr int buttonsRead = 4;  // buttons 1 to 4, bits 1, 2, 4, 8

unsigned readButtons(SDL_Joystick* device) {
    const int count = std::min(SDL_JoystickNumButtons(device), buttonsRead);
    unsigned held = 0;
    for (int i = 0; i < count; ++i) {
        if (SDL_JoystickGetButton(device, i) != 0) {
            held |= 1u << i;
        }
    }
    return held;
}

std::uintptr_t buttonParam(unsigned held, unsigned changed) {
    return static_cast<std::uintptr_t>(held | changed << 8);
}

}  // namespace

SdlJoystick::SdlJoystick() {
    // The timer's windows are not SDL's: without this, input stops whenever SDL thinks it has
    // no focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The joystick brings up SDL's event subsystem, which would otherwise turn Ctrl+C and
    // SIGTERM into quit events that nobody reads: the timer could no longer be stopped.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    initialised_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    if (initialised_) {
        // Nobody reads SDL's event queue: state is read directly, and queued joystick events
        // would only pile up there.
        SDL_JoystickEventState(SDL_IGNORE);
    }
}

SdlJoystick::~SdlJoystick() {
    close();
    if (initialised_) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
}

int SdlJoystick::deviceCount() {
    if (!initialised_) {
        return 0;
    }
    return std::max(SDL_NumJoysticks(), 0);
}

bool SdlJoystick::capture(WindowId window, int pollMs, bool changedOnly) {
    release();
    if (!initialised_ || window == 0) {
        return false;
    }
    // The capture holds even without a device: one plugged in later is opened at the next poll.
    window_ = window;
    periodMs_ = std::max(pollMs, minPollMs);
    changedOnly_ = changedOnly;
    lastPollMs_.reset();
    // Picks up devices plugged in since the last update.
    SDL_JoystickUpdate();
    return open();
}

void SdlJoystick::release() {
    close();
    window_ = 0;
}

bool SdlJoystick::open() {
    if (SDL_NumJoysticks() < 1) {
        return false;
    }
    device_ = SDL_JoystickOpen(0);
    held_.reset();
    x_.reset();
    return device_ != nullptr;
}

void SdlJoystick::close() {
    if (device_ != nullptr) {
        SDL_JoystickClose(device_);
        device_ = nullptr;
    }
}

std::optional<std::int64_t> SdlJoystick::nextPollMs(std::int64_t nowMs) const {
    if (window_ == 0) {
        return std::nullopt;
    }
    return lastPollMs_ ? std::max(*lastPollMs_ + currentPeriodMs(), nowMs) : nowMs;
}

void SdlJoystick::poll(InputSink& input, std::int64_t nowMs) {
    if (window_ == 0 || (lastPollMs_ && nowMs - *lastPollMs_ < currentPeriodMs())) {
        return;
    }
    lastPollMs_ = nowMs;
    SDL_JoystickUpdate();
    if (device_ != nullptr && !SDL_JoystickGetAttached(device_)) {
        close();
    }
    if (device_ == nullptr) {
        if (!open()) {
            return;
        }
        // A device just opened reads as all zero until it has been updated once.
        SDL_JoystickUpdate();
    }

    const unsigned held = readButtons(device_);
    if (held_) {
        // Releases first, so that a press in the same reading carries the new state.
        if (const unsigned up = *held_ & ~held; up != 0) {
            input.post(Message{window_, 0, msg::joy1ButtonUp, buttonParam(held, up), 0, nowMs});
        }
        if (const unsigned down = held & ~*held_; down != 0) {
            input.post(Message{window_, 0, msg::joy1ButtonDown, buttonParam(held, down), 0, nowMs});
        }
    }
    held_ = held;

    // A device without axes has no light level to report; a made-up centre would read as light.
    if (SDL_JoystickNumAxes(device_) < 1) {
        return;
    }
    const auto x = static_cast<std::uint16_t>(SDL_JoystickGetAxis(device_, 0) + 32768);
    if (!changedOnly_ || x_ != x) {
        input.post(Message{window_, 0, msg::joy1Move, 0, static_cast<std::intptr_t>(x), nowMs});
    }
    x_ = x;
}

}  // namespace zanto::platform::desktop
