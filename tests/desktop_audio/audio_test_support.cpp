/*
 * Makes wave files and tones for the audio tests, and counts the frames the mixer puts out. The
 * mixer's hook advances the counters on the audio thread under a mutex and wakes the waiting test
 * threads, which read the same counters under that mutex. The waits have no time limit, so they
 * need an open device that keeps playing.
 */
#include "audio_test_support.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

namespace zanto::testing {

namespace {

void put(std::ofstream& out, std::uint32_t value, int bytes) {
    // Lowest byte first, as wave files want: 44100 (0xAC44) in four bytes becomes 44 AC 00 00.
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>(value >> (8 * i)));
    }
}

}  // namespace

void writeWave(const std::filesystem::path& file, const std::vector<std::int16_t>& samples) {
    std::ofstream out(file, std::ios::binary);
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
    // data header make 36.
    put(out, 36 + bytes, 4);
    out.write("WAVEfmt ", 8);
    put(out, 16, 4);
    put(out, 1, 2);
    put(out, 1, 2);
    put(out, 44100, 4);
    put(out, 88200, 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out.write("data", 4);
    put(out, bytes, 4);
    for (std::int16_t s : samples) {
        put(out, static_cast<std::uint16_t>(s), 2);
    }
}

std::vector<std::int16_t> tone(int milliseconds, double hertz) {
    // 44.1 samples a millisecond in whole numbers: 10 ms give 441.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(milliseconds) * 441 / 10);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(
            std::lround(12000 * std::sin(2 * std::numbers::pi * hertz * i / 44100.0)));
    }
    return samples;
}

OutputClock::OutputClock(int channel) : channel_(channel) {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) != 0) {
        rate_ = rate;
        frameBytes_ = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    }
    // Comes last, since the hook may run at once and reads frameBytes_ without the lock. If the
    // query failed, the defaults stay.
    Mix_SetPostMix(onMix, this);
}

OutputClock::~OutputClock() {
    Mix_SetPostMix(nullptr, nullptr);
}

void OutputClock::onMix(void* self, std::uint8_t* /*stream*/, int bytes) {
    auto& clock = *static_cast<OutputClock*>(self);
    // Runs on the audio thread right after the mixer has filled this buffer, so the channel's
    // state is the one at the buffer's end.
    const bool sounding = Mix_Playing(clock.channel_) != 0;
    {
        const std::lock_guard lock(clock.mutex_);
        const std::int64_t buffer = bytes / std::max(clock.frameBytes_, 1);
        clock.frames_ += buffer;
        clock.bufferFrames_ = std::max(clock.bufferFrames_, buffer);
        if (sounding) {
            clock.soundingUntil_ = clock.frames_;
        }
    }
    clock.played_.notify_all();
}

std::int64_t OutputClock::frames() const {
    const std::lock_guard lock(mutex_);
    return frames_;
}

std::int64_t OutputClock::framesIn(int milliseconds) const {
    return static_cast<std::int64_t>(milliseconds) * rate_ / 1000;
}

std::int64_t OutputClock::bufferFrames() const {
    const std::lock_guard lock(mutex_);
    return bufferFrames_;
}

void OutputClock::waitUntil(std::int64_t frame) const {
    std::unique_lock lock(mutex_);
    played_.wait(lock, [&] { return frames_ >= frame; });
}

std::int64_t OutputClock::silentAfter(std::int64_t after) const {
    std::unique_lock lock(mutex_);
    // Without the first condition, silence from before the sound began would end the wait. With
    // `after` 1000, frames_ 3072 and soundingUntil_ 2048, the result is 2048.
    played_.wait(lock, [&] { return frames_ > after && soundingUntil_ < frames_; });
    return std::max(soundingUntil_, after);
}

}  // namespace zanto::testing
