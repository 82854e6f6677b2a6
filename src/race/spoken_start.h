#pragma once

#include <array>
#include <cstdint>
#include <random>

#include "audio/audio.h"
#include "race/race.h"
#include "race/race_clock.h"

namespace zanto {

// The start given by voice: "ai vostri posti", a random pause, "pronti", another random pause,
// then the shot and the start at the same instant.
class SpokenStart {
  public:
    static constexpr const char* onYourMarks = "ai vostri posti";
    static constexpr const char* set = "pronti";
    static constexpr const char* shot = "pistola3.wav";

    SpokenStart(Race& race, Audio& audio, RaceClock& clock)
        : race_(race), audio_(audio), clock_(clock) {}

    // Returns once the race has started.
    void spokenStart();

    // The two pauses of the latest start, in milliseconds.
    const std::array<int, 2>& lastPausesMs() const { return lastPausesMs_; }

  private:
    // A fraction r with 0 <= r < 1.
    double nextFraction();

    Race& race_;
    Audio& audio_;
    RaceClock& clock_;
    std::mt19937_64 random_;
    std::array<int, 2> lastPausesMs_{};
};

}  // namespace zanto
