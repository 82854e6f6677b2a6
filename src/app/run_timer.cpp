/*
 * Cleans the contact setting for the splash, then builds the timer from the run settings and runs
 * it to its exit code.
 */
#include "app/run_timer.h"

#include "app/timer_app.h"
#include "splash/splash_layout.h"

namespace zanto {

namespace {
constexpr std::size_t contactLimit = 60;
}  // namespace

std::string contactLine(std::string_view setting) {
    if (setting.empty()) {
        return defaultContact;
    }
    std::string contact(setting.substr(0, contactLimit));
    for (char& c : contact) {
        // Without the cast, accented Windows-1252 letters would be negative where char is signed
        // and would turn into blanks.
        if (static_cast<unsigned char>(c) < 0x20) {
            c = ' ';
        }
    }
    return contact;
}

int runTimer(platform::Backend& backend, const RunSettings& settings) {
    TimerSettings timer{contactLine(settings.contactSetting), true, settings.dataFolders};
    timer.web = settings.web;
    TimerApp app(backend, settings.workingFolder, std::move(timer));
    if (settings.onSessionEnd) {
        settings.onSessionEnd([&app] { app.endWithinThisCall(); });
    }
    const int status = app.run();
    if (settings.onSessionEnd) {
        // The handler refers to app, which ends with this function.
        settings.onSessionEnd({});
    }
    return status;
}

}  // namespace zanto
