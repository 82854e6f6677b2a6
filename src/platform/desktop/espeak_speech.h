#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/audio_device.h"
#include "platform/native/voice.h"

struct Mix_Chunk;

namespace zanto::platform::desktop {

// The voice of the speech engine on espeak-ng: a text is synthesised into memory and played on
// the voice channel; it speaks while those samples are still playing. Synthesising into memory
// works with no sound server at all, where espeak-ng's own playback would fail without a word.
class EspeakSpeech final : public Voice {
  public:
    explicit EspeakSpeech(AudioDevice& device, std::string voice = "it");
    ~EspeakSpeech() override;
    EspeakSpeech(const EspeakSpeech&) = delete;
    EspeakSpeech& operator=(const EspeakSpeech&) = delete;

    // False when espeak-ng or its voice cannot be loaded.
    bool available() override { return ready(); }
    ResultCode speakAsync(std::string_view text) override;
    bool isSpeaking() override;
    void stop() override;

    // The text (Windows-1252) as 16-bit mono samples at sampleRate(); false on failure.
    bool synthesise(std::string_view text1252, std::vector<std::int16_t>& samples);
    int sampleRate() const { return sampleRate_; }

  private:
    using Steady = std::chrono::steady_clock;

    bool ready();

    AudioDevice& device_;
    std::string voice_;
    int sampleRate_ = 0;
    std::vector<std::uint8_t> wave_;
    Mix_Chunk* chunk_ = nullptr;
    Steady::time_point playingUntil_{};
};

}  // namespace zanto::platform::desktop
