#pragma once

#include <string>

namespace zanto::platform::desktop {

// The program's audio output through SDL2_mixer: one channel for the cues and one for the
// voice, so that a cue and speech sound together. Without a usable device it falls back to
// SDL's dummy output, which keeps time as a real device does, and says so once on stderr;
// sound never stops the program.
class AudioDevice {
  public:
    static constexpr int cueChannel = 0;
    static constexpr int speechChannel = 1;
    static constexpr int frequency = 44100;
    // Samples per mixing buffer: 256 frames is 5.8 ms, so a cue reaches the output within a
    // few milliseconds of being started.
    static constexpr int bufferFrames = 256;

    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // False only when not even the dummy output could be opened.
    bool open() const { return open_; }
    // The name of the SDL driver in use ("" when closed).
    std::string driver() const;

  private:
    bool tryOpen();
    void close();

    bool subsystem_ = false;
    bool open_ = false;
};

}  // namespace zanto::platform::desktop
