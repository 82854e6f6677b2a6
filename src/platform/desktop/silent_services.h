#pragma once

#include "platform/sound_service.h"
#include "platform/speech_engine.h"

namespace zanto::platform::desktop {

// Placeholders until sound and speech are wired: a sound service that plays nothing and a
// speech service that knows no engine.
class SilentSound final : public SoundService {
  public:
    void play(std::string_view, std::uint32_t) override {}
};

class NoSpeechEngines final : public SpeechEngines {
  public:
    ResultCode create(std::string_view progId, std::unique_ptr<SpeechObject>& object) override;
    std::string describe(ResultCode code) override;
};

}  // namespace zanto::platform::desktop
