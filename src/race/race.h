#pragma once

#include <array>
#include <string>

#include "audio/audio.h"
#include "led/led_display.h"
#include "log/race_log.h"
#include "race/race_clock.h"
#include "race/race_state.h"

namespace zanto {

// The race record and the operations that change it. Lanes are finishing places: a start sets
// all ten running and each stop freezes the next one in order.
class Race {
  public:
    Race(RaceClock& clock, RaceLog& log, LedDisplay& display, Audio& audio)
        : clock_(clock), log_(log), display_(display), audio_(audio) {}

    void resetRace();
    void startRace();
    void stopNextLane();
    void stopAllAndAnnounce();
    void falseStart();

    // Timing restarts now, without touching anything else (start-up).
    void restartTiming();
    // The main loop's refresh: elapsed is the clock reading minus raceStart, counted on across
    // local midnight.
    void updateElapsed();
    // Draws the running time on every running lane (the main loop, once per turn).
    void drawRunningLanes();
    // Draws every lane panel again with the text it showed last (after a window repaint).
    void redrawLanes(int sizePercent);

    const RaceState& state() const { return state_; }
    const std::string& laneText(int lane) const { return laneText_[lane]; }

  private:
    void drawLane(int lane, const std::string& text, int sizePercent);

    RaceClock& clock_;
    RaceLog& log_;
    LedDisplay& display_;
    Audio& audio_;
    RaceState state_;
    std::array<std::string, laneCount> laneText_;
};

}  // namespace zanto
