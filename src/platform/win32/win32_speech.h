#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/speech_members.h"
#include "platform/win32/win32_voice.h"

namespace zanto::platform::win32 {

// "Speech.VoiceText.1": where an automation object is registered under that name, it is called
// as it is, member by member; otherwise the system's own voice speaks under the shared members'
// rules. COM must be initialised on the thread.
class Win32Speech final : public SpeechEngines {
  public:
    static constexpr std::string_view progId = speechProgId;

    ResultCode create(std::string_view id, std::unique_ptr<SpeechObject>& object) override;
    // The system's text for the code, in the system's language; the shared text where the
    // system has none.
    std::string describe(ResultCode code) override;

  private:
    SapiVoice voice_;
    VoiceSpeechEngines voiceEngines_{voice_};
};

}  // namespace zanto::platform::win32
