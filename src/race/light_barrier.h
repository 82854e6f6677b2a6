#pragma once

#include <cstdint>
#include <optional>

#include "audio/audio.h"
#include "platform/window.h"
#include "race/race.h"

namespace zanto {

// The laser light barrier on joystick 1's x axis. Every reading shows its light level beside the
// buttons; a broken beam reads high. A reading above the threshold sounds "whop" (with the beep
// option on); one that also jumps by more than jumpLimit from the previous reading stops the next
// lane.
class LightBarrier {
  public:
    static constexpr int jumpLimit = 50;

    // threshold and beepEnabled are the shell's values, read at every reading.
    LightBarrier(platform::Window& window, int label, Audio& audio, Race& race,
                 const int& threshold, const int& beepEnabled)
        : window_(window),
          label_(label),
          audio_(audio),
          race_(race),
          threshold_(threshold),
          beepEnabled_(beepEnabled) {}

    // x is the joystick's x position, 0..65535; its high byte is the light level. at: the race
    // clock's reading when the position was read, which a stop records (none: now).
    void onLightLevel(std::uint16_t x, std::optional<long double> at = std::nullopt);

    int lightLevel() const { return lightLevel_; }
    int previousLightLevel() const { return previousLightLevel_; }

  private:
    platform::Window& window_;
    int label_;
    Audio& audio_;
    Race& race_;
    const int& threshold_;
    const int& beepEnabled_;
    int lightLevel_ = 0;
    int previousLightLevel_ = 0;
};

}  // namespace zanto
