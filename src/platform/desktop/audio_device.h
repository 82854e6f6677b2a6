#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zanto::platform::desktop {

// The program's audio output through SDL2_mixer: one channel for the cues and one for the
// voice, so that a cue and speech sound together. Without a usable device it falls back to
// SDL's dummy output, which keeps time as a real device does, and says so once on stderr;
// sound never stops the program.
// An open output mixes silence on a thread of its own, waking at every buffer, even when nothing
// sounds: after a quiet spell the output rests (closed) and wakes again for the next sound.
class AudioDevice {
  public:
    static constexpr int cueChannel = 0;
    static constexpr int speechChannel = 1;
    static constexpr int frequency = 44100;
    // Samples per mixing buffer: 256 frames is 5.8 ms, so a cue reaches the output within a
    // few milliseconds of being started.
    static constexpr int bufferFrames = 256;
    // Silence for this long lets the output rest. Longer than any pause between two sounds of
    // the spoken start (3 s at most), whose shot must sound at once.
    static constexpr std::int64_t restAfterQuietMs = 4000;

    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // False only when not even the dummy output could be opened.
    bool open() const { return open_; }
    // Whether the output runs now; sounds play and the mixer's state may be read only then.
    bool awake() const { return awake_; }
    // Makes the output run, opening it again as it was first opened after a rest; false when
    // there is no output. Call before every sound.
    bool wake();
    // The loop's look at the output: while nothing sounds for restAfterQuietMs (on the given
    // monotonic milliseconds), the output rests.
    void restIfQuiet(std::int64_t nowMs);
    // The name of the SDL driver in use ("" when closed).
    std::string driver() const;

  private:
    bool tryOpen();
    void close();

    bool subsystem_ = false;
    bool open_ = false;
    bool awake_ = false;
    bool toldWakeFailed_ = false;
    // The format the output was first opened with: a rest and a wake give the same one, so
    // that sounds loaded before the rest play as they were converted.
    int openedFrequency_ = frequency;
    std::uint16_t openedFormat_ = 0;
    int openedChannels_ = 2;
    std::optional<std::int64_t> quietSinceMs_;
};

}  // namespace zanto::platform::desktop
