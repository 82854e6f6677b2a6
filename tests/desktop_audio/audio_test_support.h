#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace zanto::testing {

// A 16-bit mono 44.1 kHz wave file of the given samples.
void writeWave(const std::filesystem::path& file, const std::vector<std::int16_t>& samples);
// A steady tone of the given length, loud enough to find in the output.
std::vector<std::int16_t> tone(int milliseconds, double hertz = 440);

// The audio output's own clock: the frames SDL2_mixer has handed to the device so far, and after
// each buffer whether one channel still sounds. Tests wait on it instead of the wall clock, so a
// loaded machine changes how long they take, never what they find. Make it once the device is
// open; one at a time (it holds the mixer's post-mix hook).
class OutputClock {
  public:
    explicit OutputClock(int channel);
    ~OutputClock();
    OutputClock(const OutputClock&) = delete;
    OutputClock& operator=(const OutputClock&) = delete;

    // Frames played so far, and how many frames make `milliseconds` at the device's rate.
    std::int64_t frames() const;
    std::int64_t framesIn(int milliseconds) const;
    // The largest buffer the device has taken: the resolution of every figure here.
    std::int64_t bufferFrames() const;
    // Blocks until the output has played up to frame `frame`.
    void waitUntil(std::int64_t frame) const;
    // Blocks until a buffer that ends after frame `after` leaves the channel silent; returns the
    // end of the last buffer during which it still sounded (`after` when it did not sound).
    std::int64_t silentAfter(std::int64_t after) const;

  private:
    static void onMix(void* self, std::uint8_t* stream, int bytes);

    int channel_;
    int frameBytes_ = 4;
    int rate_ = 44100;
    mutable std::mutex mutex_;
    mutable std::condition_variable played_;
    std::int64_t frames_ = 0;
    std::int64_t soundingUntil_ = 0;
    std::int64_t bufferFrames_ = 0;
};

}  // namespace zanto::testing
