#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/timer_app.h"
#include "platform/desktop/desktop_backend.h"

namespace {

bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (!hasDisplay()) {
        std::fputs(
            "zanto: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set).\n"
            "Run it on a desktop, or under a virtual display:  xvfb-run -a scripts/run\n",
            stderr);
        return 2;
    }
    QApplication application(argc, argv);
    zanto::platform::desktop::DesktopBackend backend;
    zanto::TimerApp app(backend, std::filesystem::current_path());
    app.run();
    return 0;
}
