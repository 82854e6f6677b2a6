#pragma once

#include <cstdint>
#include <string>

#include "platform/native/clock.h"
#include "race/time_text.h"

namespace zanto {

// The clock a race is timed on. Its readings are times of day, as the wall clock gave one when
// the clock was made, advanced from then on by the monotonic clock: a step of the wall clock
// (time synchronisation, summer time) moves neither an elapsed time nor a gap. A reading wraps at
// midnight like the wall clock. The texts show the wall clock itself, as the operator knows it.
class RaceClock {
  public:
    explicit RaceClock(platform::Clock& clock);

    // Seconds since midnight, whole milliseconds / 1000 in extended precision: round it to a
    // double only where it is stored.
    long double timeOfDaySeconds() const;
    // The reading the clock gave, or will give, when the monotonic clock reads monotonicMs: the
    // time of an input that waited in the queue.
    long double timeOfDaySecondsAt(std::int64_t monotonicMs) const;
    std::string timeOfDayText() const { return zanto::timeOfDayText(clock_.localTime()); }
    // The wall clock as it read at a reading of this clock (an input's moment), so that the start
    // line names the second the start was made in, however long its handling waited.
    platform::LocalTime localTimeAt(long double reading) const;
    std::string startLineTextAt(long double reading) const {
        return zanto::startLineText(localTimeAt(reading));
    }

  private:
    std::int64_t millisecondOfDayAt(std::int64_t monotonicMs) const;

    platform::Clock& clock_;
    std::int64_t originMonotonicMs_;
    std::int64_t originMillisecondOfDay_;
};

}  // namespace zanto
