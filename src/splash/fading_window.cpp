/*
 * Takes one window through fade-in, stay and fade-out as a state machine driven by its messages.
 * The phase decides what a tick, an expired stay or a click means. The step timer runs only during
 * a fade; the stay timer is started by the window's creator and is killed or restarted here.
 * Whatever comes before the fade-in ends is kept in two flags until then.
 */
#include "splash/fading_window.h"

namespace zanto {

namespace msg = platform::msg;

namespace {
constexpr int alphaStep = 10;
constexpr int fadeInLast = 250;  // the fade-in never quite reaches opaque
constexpr int opaque = 255;
}  // namespace

int FadingWindow::onMessage(platform::Window& window, std::uint32_t message,
                            std::uintptr_t wParam) {
    switch (message) {
        case msg::initDialog:
            if (behaviour_.fadeIn) {
                window.setOpacity(0);
            } else {
                window.setOpacity(opaque);
                // The phase leaves BeforeFirstPaint here, so a later paint starts no fade.
                fullyIn(window);
            }
            return 1;
        case msg::paint:
            // A window is painted many times; the phase lets only the first paint start the fade.
            if (phase_ == Phase::BeforeFirstPaint && behaviour_.fadeIn) {
                phase_ = Phase::FadingIn;
                alpha_ = 0;
                window.setOpacity(alpha_);
                ui_.setTimer(window, stepTimer, stepMs);
            }
            return 0;
        case msg::timer:
            if (wParam == stepTimer) {
                onStep(window);
            } else if (wParam == stayTimer) {
                onStayOver(window);
            }
            return 0;
        case msg::lButtonDown:
            if (behaviour_.clickShortens) {
                onClick(window);
            }
            return 0;
        default:
            return 0;
    }
}

void FadingWindow::onStep(platform::Window& window) {
    if (phase_ == Phase::FadingIn) {
        alpha_ += alphaStep;
        // The 25th tick sets 250; the 26th makes 260, so the window stays at 250 and counts as
        // fully in.
        if (alpha_ <= fadeInLast) {
            window.setOpacity(alpha_);
            return;
        }
        ui_.killTimer(window, stepTimer);
        fullyIn(window);
        // fullyIn has set Staying by now, so onClick starts the 100 ms stay. A click goes before
        // an expired stay, which would fade out at once.
        if (clickedWhileFadingIn_) {
            onClick(window);
        } else if (stayOverWhileFadingIn_) {
            startFadeOut(window);
        }
        return;
    }
    if (phase_ == Phase::FadingOut) {
        alpha_ -= alphaStep;
        if (alpha_ >= 0) {
            window.setOpacity(alpha_);
            return;
        }
        // From 255 the ticks reach 5, and the 26th gives -5, which ends the window. Destroying
        // comes last because nothing may touch the window after it.
        ui_.killTimer(window, stepTimer);
        ui_.send(window, msg::close, 0, 0);
        ui_.destroy(window);
    }
}

void FadingWindow::onStayOver(platform::Window& window) {
    // Timers repeat until killed, and one expiry is enough.
    ui_.killTimer(window, stayTimer);
    switch (phase_) {
        case Phase::BeforeFirstPaint:
            if (behaviour_.fadeIn) {
                stayOverWhileFadingIn_ = true;
            } else {
                startFadeOut(window);
            }
            return;
        case Phase::FadingIn:
            stayOverWhileFadingIn_ = true;
            return;
        case Phase::Staying:
            startFadeOut(window);
            return;
        case Phase::FadingOut:
            return;
    }
}

void FadingWindow::onClick(platform::Window& window) {
    switch (phase_) {
        case Phase::BeforeFirstPaint:
        case Phase::FadingIn:
            clickedWhileFadingIn_ = true;
            return;
        case Phase::Staying:
            ui_.killTimer(window, stayTimer);
            ui_.setTimer(window, stayTimer, stayAfterClickMs);
            return;
        case Phase::FadingOut:
            return;  // already on its way out
    }
}

void FadingWindow::fullyIn(platform::Window& window) {
    phase_ = Phase::Staying;
    for (const auto& [control, text] : behaviour_.labels) {
        window.setText(control, text);
    }
}

void FadingWindow::startFadeOut(platform::Window& window) {
    phase_ = Phase::FadingOut;
    alpha_ = opaque;
    window.setOpacity(alpha_);
    ui_.setTimer(window, stepTimer, stepMs);
}

}  // namespace zanto
