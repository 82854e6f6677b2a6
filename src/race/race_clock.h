#pragma once

#include <string>

#include "platform/clock.h"
#include "race/time_text.h"

namespace zanto {

// The local wall clock as the race reads it: seconds since midnight and the clock texts.
class RaceClock {
  public:
    explicit RaceClock(platform::Clock& clock) : clock_(clock) {}

    double timeOfDaySeconds() const { return zanto::timeOfDaySeconds(clock_.localTime()); }
    std::string timeOfDayText() const { return zanto::timeOfDayText(clock_.localTime()); }
    std::string startLineText() const { return zanto::startLineText(clock_.localTime()); }

  private:
    platform::Clock& clock_;
};

}  // namespace zanto
