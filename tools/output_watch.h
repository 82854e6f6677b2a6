#pragma once

#include <cstdint>

namespace zanto::tools {

// Watches the mixed audio output (SDL2_mixer's post-mix hook) for the first non-zero sample
// after arm(), and notes when it sounds on the steady clock.
void watchOutput();
void arm();
bool armed();
// Steady-clock microseconds of that sample; valid once armed() is false again.
std::int64_t firstSampleUs();
std::int64_t steadyUs();

}  // namespace zanto::tools
