/*
 * Refuses each request for a speech engine with the same result code and turns result codes into
 * short Italian messages.
 */
#include "platform/desktop/silent_services.h"

namespace zanto::platform::desktop {

ResultCode NoSpeechEngines::create(std::string_view, std::unique_ptr<SpeechObject>& object) {
    // Drops whatever the caller's pointer held, so no earlier engine survives the refusal.
    object.reset();
    return resultClassNotRegistered;
}

std::string NoSpeechEngines::describe(ResultCode code) {
    switch (code) {
        case resultOk:
            return "Operazione completata.";
        case resultClassNotRegistered:
            return "Classe non registrata.";
        case resultUnknownName:
            return "Nome sconosciuto.";
        default:
            return "Errore sconosciuto.";
    }
}

}  // namespace zanto::platform::desktop
