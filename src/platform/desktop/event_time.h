#pragma once

#include <cstdint>

namespace zanto::platform::desktop {

// How far back an event's own time is believed: a key can wait behind speech or a paste for
// seconds, never for this long.
constexpr std::int64_t longestInputWaitMs = 60'000;

// The moment an input event was made, in steady milliseconds (SystemClock::monotonicMs), from
// the time the window system stamped on it. An X server stamps events with its CLOCK_MONOTONIC
// in milliseconds cut to 32 bits, the clock the program reads too; timestampIsSteady says the
// platform is one that does. A stamp that would lie in the future or further back than
// longestInputWaitMs is not on that clock (a server on another machine, a made-up event): the
// input counts as made now.
std::int64_t eventSteadyMs(std::uint64_t timestamp, std::int64_t nowSteadyMs,
                           bool timestampIsSteady);

}  // namespace zanto::platform::desktop
