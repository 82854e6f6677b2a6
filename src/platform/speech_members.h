#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/native/speech_engine.h"
#include "platform/native/voice.h"

namespace zanto::platform {

// The speech engine's programmatic identifier.
constexpr std::string_view speechProgId = "Speech.VoiceText.1";

// The members of the speech engine's objects, by their ids.
enum class SpeechMember { Register = 1, Speak = 2, IsSpeaking = 3 };

// The member a name looks up, whatever its case, as automation finds names.
std::optional<SpeechMember> speechMemberNamed(std::string_view name);
// A member id's name as the engine spells it; nothing for an id that names no member.
std::optional<std::string_view> speechMemberName(int memberId);
// The text shown for a result code of the engine's steps.
std::string speechResultText(ResultCode code);

// The engine "Speech.VoiceText.1" over a voice, for every backend: "REGISTER" accepts the
// application, "SPEAK" has the voice speak the text without waiting, "ISSPEAKING" reads 1 while
// it speaks. An object that is released silences the voice if it had it speak.
class VoiceSpeechEngines final : public SpeechEngines {
  public:
    explicit VoiceSpeechEngines(Voice& voice) : voice_(voice) {}

    // Fails as an unregistered class does for another identifier or a voice that cannot speak.
    ResultCode create(std::string_view progId, std::unique_ptr<SpeechObject>& object) override;
    std::string describe(ResultCode code) override { return speechResultText(code); }

  private:
    Voice& voice_;
};

}  // namespace zanto::platform
