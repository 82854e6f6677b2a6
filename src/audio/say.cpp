#include <array>
#include <memory>

#include "audio/audio.h"

namespace zanto {

namespace {

using platform::AutomationValue;
using platform::InvokeKind;
using platform::ResultCode;

// One member call: a lookup by name, then the call; a failed lookup skips the call. The code
// of whichever step ran last is the result.
ResultCode call(platform::SpeechObject& object, const char* member, InvokeKind kind,
                std::span<const AutomationValue> arguments, AutomationValue* result = nullptr) {
    int memberId = 0;
    const ResultCode found = object.lookUp(member, memberId);
    if (found != platform::resultOk) {
        return found;
    }
    return object.invoke(memberId, kind, arguments, result);
}

bool isNonZero(const AutomationValue& value) {
    if (const auto* number = std::get_if<double>(&value)) {
        return *number != 0;
    }
    return false;
}

}  // namespace

void Audio::say(const std::string& text) {
    std::unique_ptr<platform::SpeechObject> engine;
    backend_.speech().create(speechEngineId, engine);
    if (!engine) {
        backend_.messageBoxes().show(installMessage, "", platform::MessageBoxButtons::Ok);
        return;
    }

    const std::array<AutomationValue, 2> registration{std::string(), std::string("Test ZK App")};
    call(*engine, "REGISTER", InvokeKind::Method, registration);

    const std::array<AutomationValue, 2> speech{text, 4.0};
    const ResultCode spoken = call(*engine, "SPEAK", InvokeKind::Method, speech);
    if (spoken != platform::resultOk) {
        backend_.messageBoxes().show(backend_.speech().describe(spoken), comErrorCaption,
                                     platform::MessageBoxButtons::Ok);
        return;
    }

    // A read that fails leaves no value, and an empty value ends the wait: a broken engine
    // must not hold the timer for ever.
    while (true) {
        pauseMs(speakingPollMs);
        AutomationValue speaking;
        if (call(*engine, "ISSPEAKING", InvokeKind::PropertyGet, {}, &speaking) !=
                platform::resultOk ||
            !isNonZero(speaking)) {
            break;
        }
    }
}

}  // namespace zanto
