#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/native/backend.h"

namespace zanto {

// The timer's voice and its sound cues.
class Audio {
  public:
    static constexpr const char* speechEngineId = "Speech.VoiceText.1";
    static constexpr const char* installMessage = "Installare il programma lhttsiti.exe";
    static constexpr const char* comErrorCaption = "COM Error";
    static constexpr int speakingPollMs = 100;
    static constexpr std::size_t soundNameLimit = 255;

    explicit Audio(platform::Backend& backend) : backend_(backend) {}

    // Speaks the text and returns when it has been spoken, or once a failure has been shown.
    // The speech object lives for this one call.
    void say(const std::string& text);
    // Hands the cue to the sound service: flags 0 returns when it has played, 1 at once.
    void playSound(std::string_view name, std::uint32_t flags);
    // A pause that holds the thread as speech does: the windows stay alive, input waits.
    void pauseMs(int milliseconds) { backend_.windows().holdMs(milliseconds); }

  private:
    platform::Backend& backend_;
};

}  // namespace zanto
