/*
 * Answers the speech engine's automation steps by way of a Voice. A caller creates an object,
 * looks up a member name to get its id, then invokes that id with the matching kind. Objects made
 * by one engine share its voice by reference, so the voice must outlive them, and releasing one
 * that spoke silences whatever that voice is saying.
 */
#include "platform/speech_members.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace zanto::platform {

namespace {

// In the order of SpeechMember, whose ids start at 1: "SPEAK" at index 1 has id 2. Both lookups
// below rely on this.
constexpr std::array<std::string_view, 3> memberNames = {"REGISTER", "SPEAK", "ISSPEAKING"};

// Changes ASCII letters only, so the match does not depend on the locale.
unsigned char upper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

bool sameLetters(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return upper(x) == upper(y); });
}

class VoiceSpeechObject final : public SpeechObject {
  public:
    explicit VoiceSpeechObject(Voice& voice) : voice_(voice) {}
    ~VoiceSpeechObject() override {
        // An object that never spoke leaves the shared voice alone, as another object may be using
        // it.
        if (spoke_) {
            voice_.stop();
        }
    }

    ResultCode lookUp(std::string_view memberName, int& memberId) override {
        const auto member = speechMemberNamed(memberName);
        if (!member) {
            return resultUnknownName;
        }
        memberId = static_cast<int>(*member);
        return resultOk;
    }

    ResultCode invoke(int memberId, InvokeKind kind, std::span<const AutomationValue> arguments,
                      AutomationValue* result) override {
        // Turns away ids outside 1 to 3 before the cast to the enum.
        if (!speechMemberName(memberId)) {
            return resultMemberNotFound;
        }
        switch (static_cast<SpeechMember>(memberId)) {
            case SpeechMember::Register:
                return kind == InvokeKind::Method ? resultOk : resultMemberNotFound;
            case SpeechMember::Speak:
                return kind == InvokeKind::Method ? speak(arguments) : resultMemberNotFound;
            case SpeechMember::IsSpeaking:
                if (kind != InvokeKind::PropertyGet) {
                    return resultMemberNotFound;
                }
                // The caller may pass no place for the result. The reading is a double, the only
                // number AutomationValue holds.
                if (result != nullptr) {
                    *result = voice_.isSpeaking() ? 1.0 : 0.0;
                }
                return resultOk;
        }
        return resultMemberNotFound;
    }

  private:
    // The text, then the flags, which the voices take as they come.
    ResultCode speak(std::span<const AutomationValue> arguments) {
        if (arguments.empty() || arguments.size() > 2) {
            return resultBadParamCount;
        }
        // Only the text's type is checked; a second argument of any type is accepted and not
        // passed on.
        const auto* text = std::get_if<std::string>(&arguments[0]);
        if (text == nullptr) {
            return resultTypeMismatch;
        }
        // Set before the voice answers, so the destructor calls stop even after a failed attempt.
        spoke_ = true;
        return voice_.speakAsync(*text);
    }

    Voice& voice_;
    bool spoke_ = false;
};

}  // namespace

std::optional<SpeechMember> speechMemberNamed(std::string_view name) {
    for (std::size_t i = 0; i < memberNames.size(); ++i) {
        if (sameLetters(name, memberNames[i])) {
            return static_cast<SpeechMember>(i + 1);
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> speechMemberName(int memberId) {
    if (memberId < 1 || memberId > static_cast<int>(memberNames.size())) {
        return std::nullopt;
    }
    return memberNames[static_cast<std::size_t>(memberId - 1)];
}

std::string speechResultText(ResultCode code) {
    switch (code) {
        case resultOk:
            return "Operazione completata.";
        case resultClassNotRegistered:
            return "Classe non registrata.";
        case resultUnknownName:
            return "Nome sconosciuto.";
        case resultMemberNotFound:
            return "Membro non trovato.";
        case resultTypeMismatch:
            return "Tipo non corrispondente.";
        case resultBadParamCount:
            return "Numero di parametri non valido.";
        case resultFailed:
            return "Errore non specificato: sintesi vocale non riuscita.";
        default: {
            char text[64];
            // Failure codes are negative as signed numbers; the cast shows their bits, so -1 reads
            // 0xFFFFFFFF.
            std::snprintf(text, sizeof text, "Errore sconosciuto (0x%08X).",
                          static_cast<unsigned>(code));
            return text;
        }
    }
}

ResultCode VoiceSpeechEngines::create(std::string_view progId,
                                      std::unique_ptr<SpeechObject>& object) {
    // Emptied first, so a failure leaves no old object behind. If the old one had spoken, this
    // also stops the voice.
    object.reset();
    // Unlike member names, the identifier must match in case too.
    if (progId != speechProgId || !voice_.available()) {
        return resultClassNotRegistered;
    }
    object = std::make_unique<VoiceSpeechObject>(voice_);
    return resultOk;
}

}  // namespace zanto::platform
