#pragma once

#include <array>
#include <functional>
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

    // Each operation is timed at `at`, a reading of the race clock: the moment of the input that
    // asked for it, however long that input waited behind speech or a paste. Without one (the
    // spoken start's shot) the operation is timed at the moment of the call.
    void resetRace(long double at);
    void startRace(long double at);
    // Records the race time at `at`; a running lane it freezes shows that time, so that panel
    // and log agree even where the panel never showed that hundredth.
    void stopNextLane(long double at);
    void stopAllAndAnnounce(long double at);
    void falseStart(long double at);
    void resetRace() { resetRace(clock_.timeOfDaySeconds()); }
    void startRace() { startRace(clock_.timeOfDaySeconds()); }
    void stopNextLane() { stopNextLane(clock_.timeOfDaySeconds()); }
    void stopAllAndAnnounce() { stopAllAndAnnounce(clock_.timeOfDaySeconds()); }
    void falseStart() { falseStart(clock_.timeOfDaySeconds()); }

    // Called after the start line, or a stop line, has been logged: what the day's plan adds to
    // the log follows it there. The race is already timed.
    void afterStartLogged(std::function<void()> call) { afterStart_ = std::move(call); }
    void afterStopLogged(std::function<void()> call) { afterStop_ = std::move(call); }

    // Timing restarts now, without touching anything else (start-up).
    void restartTiming() { restartTiming(clock_.timeOfDaySeconds()); }
    // The main loop's refresh: elapsed is the clock reading minus raceStart, counted on across
    // local midnight.
    void updateElapsed();
    // Whether any lane is running, so that the loop has running times to draw.
    bool anyLaneRunning() const;
    // Draws the running time on every running lane (the main loop, once per turn).
    void drawRunningLanes();
    // Draws every lane panel again with the text it showed last (after a window repaint).
    void redrawLanes(int sizePercent);

    const RaceState& state() const { return state_; }
    const std::string& laneText(int lane) const { return laneText_[lane]; }

  private:
    void restartTiming(long double at);
    // The race time at a reading of the race clock.
    double elapsedAt(long double at) const;
    void drawLane(int lane, const std::string& text, int sizePercent);

    RaceClock& clock_;
    RaceLog& log_;
    LedDisplay& display_;
    Audio& audio_;
    RaceState state_;
    std::array<std::string, laneCount> laneText_;
    std::function<void()> afterStart_;
    std::function<void()> afterStop_;
};

}  // namespace zanto
