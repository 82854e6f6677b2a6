#include "race/race_clock.h"

#include <cmath>

namespace zanto {

namespace {
constexpr std::int64_t millisecondsPerDay = 86'400'000;
}  // namespace

RaceClock::RaceClock(platform::Clock& clock)
    : clock_(clock),
      originMonotonicMs_(clock.monotonicMs()),
      originMillisecondOfDay_(millisecondOfDay(clock.localTime())) {}

long double RaceClock::timeOfDaySeconds() const {
    return timeOfDaySecondsAt(clock_.monotonicMs());
}

long double RaceClock::timeOfDaySecondsAt(std::int64_t monotonicMs) const {
    return secondsOfReading(millisecondOfDayAt(monotonicMs));
}

std::int64_t RaceClock::millisecondOfDayAt(std::int64_t monotonicMs) const {
    const std::int64_t sinceOrigin = monotonicMs - originMonotonicMs_;
    // An input made before the clock was: counted back across midnight all the same.
    return ((originMillisecondOfDay_ + sinceOrigin) % millisecondsPerDay + millisecondsPerDay) %
           millisecondsPerDay;
}

platform::LocalTime RaceClock::localTimeAt(long double reading) const {
    const platform::LocalTime now = clock_.localTime();
    const std::int64_t nowOfDay = millisecondOfDayAt(clock_.monotonicMs());
    const std::int64_t thenOfDay = std::llround(reading * 1000.0L);
    // Readings wrap at midnight: the reading lies within half a day of now, either way.
    std::int64_t ago =
        ((nowOfDay - thenOfDay) % millisecondsPerDay + millisecondsPerDay) % millisecondsPerDay;
    if (ago > millisecondsPerDay / 2) {
        ago -= millisecondsPerDay;
    }
    return movedBy(now, -ago);
}

}  // namespace zanto
