#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/window.h"
#include "platform/window_system.h"

namespace zanto {

// The life of one fading window, driven by its messages: an optional fade-in when it first
// paints, a stay until its timer expires (a click shortens it to 100 ms when clicks count), and
// a fade-out after which it destroys itself. Each opacity step is a tick of the window's own
// step timer, so the waiting loop goes on dispatching every other message between the steps.
class FadingWindow {
  public:
    static constexpr int stayTimer = 1;
    static constexpr int stepTimer = 2;
    static constexpr int stepMs = 50;
    static constexpr int stayAfterClickMs = 100;

    struct Behaviour {
        bool fadeIn = false;         // 0, 10, ..., 250 from the first paint; else opaque at once
        bool clickShortens = false;  // a left click sets the stay timer to 100 ms
        // Label texts, set once the window is fully in (at once without a fade-in).
        std::vector<std::pair<int, std::string>> labels;
    };

    FadingWindow(platform::WindowSystem& ui, Behaviour behaviour)
        : ui_(ui), behaviour_(std::move(behaviour)) {}

    int onMessage(platform::Window& window, std::uint32_t message, std::uintptr_t wParam);

  private:
    enum class Phase { BeforeFirstPaint, FadingIn, Staying, FadingOut };

    void onStep(platform::Window& window);
    void onStayOver(platform::Window& window);
    void onClick(platform::Window& window);
    void fullyIn(platform::Window& window);
    void startFadeOut(platform::Window& window);

    platform::WindowSystem& ui_;
    Behaviour behaviour_;
    Phase phase_ = Phase::BeforeFirstPaint;
    int alpha_ = 0;
    // What came while the window was fading in; it takes effect once the fade-in is over.
    bool clickedWhileFadingIn_ = false;
    bool stayOverWhileFadingIn_ = false;
};

}  // namespace zanto
