#include "race/light_barrier.h"

#include <cstdlib>

#include "platform/native/sound_service.h"
#include "race/time_text.h"

namespace zanto {

void LightBarrier::onLightLevel(std::uint16_t x, std::optional<long double> at) {
    lightLevel_ = x / 256;
    window_.setText(label_, "Lux" + numberText(lightLevel_));
    if (lightLevel_ > threshold_) {
        if (beepEnabled_ != 0) {
            // Never waits for the cue: a runner close behind must find the loop turning and the
            // joystick read. A whop still sounding plays on, so a broken beam sounds as a run of
            // whole whops.
            audio_.playSound("whop", platform::sound::async | platform::sound::noRestart);
        }
        if (std::abs(previousLightLevel_ - lightLevel_) > jumpLimit) {
            if (at) {
                race_.stopNextLane(*at);
            } else {
                race_.stopNextLane();
            }
        }
    }
    previousLightLevel_ = lightLevel_;
}

}  // namespace zanto
