#include "race/spoken_start.h"

#include <cmath>

#include "led/rounding.h"

namespace zanto {

void SpokenStart::spokenStart() {
    race_.resetRace();
    // Whole milliseconds of the time of day: each start seeds differently.
    random_.seed(static_cast<std::uint64_t>(std::llround(clock_.timeOfDaySeconds() * 1000)));

    audio_.say(onYourMarks);
    lastPausesMs_[0] =
        static_cast<int>(roundHalfEven(2000 + 500 * static_cast<long double>(nextFraction())));
    audio_.pauseMs(lastPausesMs_[0]);

    audio_.say(set);
    lastPausesMs_[1] =
        static_cast<int>(roundHalfEven(1000 + 2000 * static_cast<long double>(nextFraction())));
    audio_.pauseMs(lastPausesMs_[1]);

    // Timing starts as the shot begins to sound.
    audio_.playSound(shot, platform::sound::async);
    race_.startRace();
}

double SpokenStart::nextFraction() {
    // The top 53 bits as a fraction: exactly representable, so never 1.
    return static_cast<double>(random_() >> 11) * 0x1.0p-53;
}

}  // namespace zanto
