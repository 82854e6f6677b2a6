/*
 * The mixer runs look() on its audio thread, while the caller arms, polls armed() and then reads
 * the time. Two atomics carry the hand-off between them.
 */
#include "output_watch.h"

#include <SDL_mixer.h>

#include <atomic>
#include <chrono>

namespace zanto::tools {

namespace {

std::atomic<bool> waiting{false};
std::atomic<std::int64_t> firstUs{0};

void look(void*, Uint8* stream, int bytes) {
    if (!waiting) {
        return;
    }
    const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
    // Samples alternate left and right: sample 882 lies in frame 441, which adds 10,000 us.
    for (int i = 0; i < bytes / 2; ++i) {
        if (samples[i] != 0) {
            // The buffer starts sounding now; this stereo frame a little later within it.
            firstUs = steadyUs() + std::int64_t{i / 2} * 1'000'000 / 44100;
            // Cleared after firstUs is stored, so whoever sees armed() turn false reads the new
            // time.
            waiting = false;
            return;
        }
    }
}

}  // namespace

void watchOutput() {
    Mix_SetPostMix(look, nullptr);
}
void arm() {
    waiting = true;
}
bool armed() {
    return waiting;
}
std::int64_t firstSampleUs() {
    return firstUs;
}
std::int64_t steadyUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace zanto::tools
