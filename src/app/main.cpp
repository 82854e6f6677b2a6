/*
 * Starts the desktop program: it checks for a display, creates the Qt application, the backend and
 * the timer, and runs the timer in the current folder. The three are destroyed in reverse order,
 * so Qt outlives the backend and the timer.
 */
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/timer_app.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/text_1252.h"

namespace {

// One non-empty variable is enough; a variable set to an empty string counts as not set.
bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

// The splash's contact line: ZANTO_CONTACT when set, one line of at most 60 characters.
std::string contactSetting() {
    const QString value = qEnvironmentVariable("ZANTO_CONTACT");
    if (value.isEmpty()) {
        return zanto::defaultContact;
    }
    std::string contact = zanto::platform::desktop::fromQString(value.left(60));
    for (char& c : contact) {
        // Without the cast, a signed char such as \xE8 would be negative and be blanked too.
        if (static_cast<unsigned char>(c) < 0x20) {
            c = ' ';
        }
    }
    return contact;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Must come before QApplication, whose constructor ends the process when it finds no display
    // to connect to.
    if (!hasDisplay()) {
        std::fputs(
            "zanto: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set).\n"
            "Run it on a desktop, or under a virtual display:  xvfb-run -a scripts/run\n",
            stderr);
        return 2;
    }
    QApplication application(argc, argv);
    zanto::platform::desktop::DesktopBackend backend;
    zanto::TimerApp app(backend, std::filesystem::current_path(),
                        zanto::TimerSettings{contactSetting(), true});
    app.run();
    return 0;
}
