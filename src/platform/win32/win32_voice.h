#pragma once

#include <string_view>

#include "platform/native/voice.h"

struct ISpVoice;

namespace zanto::platform::win32 {

// The system's voice (SAPI 5): an Italian one where it is installed, else the default one. It is
// made at the first question and kept. COM must be initialised on the thread.
class SapiVoice final : public Voice {
  public:
    SapiVoice() = default;
    ~SapiVoice() override;
    SapiVoice(const SapiVoice&) = delete;
    SapiVoice& operator=(const SapiVoice&) = delete;

    bool available() override;
    // The voice's own result code: plain text, never read as voice markup.
    ResultCode speakAsync(std::string_view text) override;
    bool isSpeaking() override;
    void stop() override;

  private:
    ISpVoice* voice_ = nullptr;
};

}  // namespace zanto::platform::win32
