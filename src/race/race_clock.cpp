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
    const std::int64_t sinceOrigin = clock_.monotonicMs() - originMonotonicMs_;
    return secondsOfReading((originMillisecondOfDay_ + sinceOrigin) % millisecondsPerDay);
}

}  // namespace zanto
