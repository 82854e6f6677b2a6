#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/audio_device.h"
#include "platform/speech_engine.h"

namespace zanto::platform::desktop {

// The speech engine "Speech.VoiceText.1" on espeak-ng: "REGISTER" accepts the application,
// "SPEAK" synthesises the text into memory and plays it on the voice channel, "ISSPEAKING"
// reads 1 while those samples are still playing. Synthesising into memory works with no
// sound server at all, where espeak-ng's own playback would fail without a word.
class EspeakSpeech final : public SpeechEngines {
  public:
    static constexpr const char* progId = "Speech.VoiceText.1";

    explicit EspeakSpeech(AudioDevice& device, std::string voice = "it");

    // Fails as an unregistered class does when espeak-ng or its voice cannot be loaded.
    ResultCode create(std::string_view progId, std::unique_ptr<SpeechObject>& object) override;
    std::string describe(ResultCode code) override;

    // The text (Windows-1252) as 16-bit mono samples at sampleRate(); false on failure.
    bool synthesise(std::string_view text1252, std::vector<std::int16_t>& samples);
    int sampleRate() const { return sampleRate_; }
    AudioDevice& device() { return device_; }

  private:
    bool ready();

    AudioDevice& device_;
    std::string voice_;
    int sampleRate_ = 0;
};

}  // namespace zanto::platform::desktop
