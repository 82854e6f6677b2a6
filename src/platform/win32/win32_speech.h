#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/speech_engine.h"

namespace zanto::platform::win32 {

// "Speech.VoiceText.1": where an automation object is registered under that name, it is called
// as it is, member by member; otherwise the system's own voice (SAPI 5) speaks, in Italian where
// an Italian voice is installed. COM must be initialised on the thread.
class Win32Speech final : public SpeechEngines {
  public:
    static constexpr const char* progId = "Speech.VoiceText.1";

    ResultCode create(std::string_view id, std::unique_ptr<SpeechObject>& object) override;
    std::string describe(ResultCode code) override;
};

}  // namespace zanto::platform::win32
