#include "race/race_clock.h"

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
    const std::int64_t sinceOrigin = monotonicMs - originMonotonicMs_;
    // An input made before the clock was: counted back across midnight all the same.
    const std::int64_t ofDay =
        ((originMillisecondOfDay_ + sinceOrigin) % millisecondsPerDay + millisecondsPerDay) %
        millisecondsPerDay;
    return secondsOfReading(ofDay);
}

}  // namespace zanto
