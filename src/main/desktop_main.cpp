// The desktop program's entry: Qt's application, the display it needs, the measuring counters;
// the timer itself runs in app/.
#include <fcntl.h>
#include <unistd.h>
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/console_actions.h"
#include "app/run_timer.h"
#include "app/working_folder.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/display_guard.h"
#include "platform/desktop/text_1252.h"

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

// ZANTO_CONTACT in the timer's own characters; the timer makes the line of it.
std::string contactSetting() {
    return zanto::platform::desktop::fromQString(qEnvironmentVariable("ZANTO_CONTACT"));
}

// For measurements (scripts/measure-cpu): with ZANTO_COUNTERS_FILE set, what reached the screen
// is written to that file once a second.
void writeCountersEverySecond(QApplication& application,
                              const zanto::platform::desktop::DesktopBackend& backend) {
    const char* path = std::getenv("ZANTO_COUNTERS_FILE");
    if (path == nullptr || *path == '\0') {
        return;
    }
    const int file = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) {
        std::perror(path);
        return;
    }
    auto* timer = new QTimer(&application);
    QObject::connect(timer, &QTimer::timeout, [file, &backend] {
        const auto& c = backend.counters();
        const long long values[] = {c.presents, c.panelPaints, c.windowSends,
                                    c.repaints, c.keyPresses,  c.turns};
        long long sum = 0;
        for (const long long value : values) {
            sum += value;
        }
        // Rewritten in place with one write of a fixed length: a file opened and renamed every
        // second costs the measured program more than a frame does. The sum lets a reader
        // that caught the write half done read again.
        char text[256];
        const int length = std::snprintf(
            text, sizeof text,
            "presents %20lld\npanelPaints %20lld\nwindowSends %20lld\nrepaints %20lld\n"
            "keyPresses %20lld\nturns %20lld\nsum %20lld\n",
            values[0], values[1], values[2], values[3], values[4], values[5], sum);
        if (length > 0 && ::pwrite(file, text, static_cast<std::size_t>(length), 0) < 0) {
            std::perror("zanto: counters");
        }
    });
    timer->start(1000);
}

}  // namespace

int main(int argc, char* argv[]) {
    const zanto::CommandLine command = zanto::parseCommandLine(argc, argv);
    if (const auto status = zanto::runConsoleAction(command, stdout, stderr)) {
        return *status;
    }
    if (!hasDisplay()) {
        std::fputs(
            "zanto: nessuno schermo su cui aprire la finestra (DISPLAY e WAYLAND_DISPLAY non "
            "sono impostate).\n"
            "Avviarlo da una sessione grafica, o su uno schermo virtuale:  xvfb-run -a zanto\n",
            stderr);
        return 2;
    }
    std::string problem;
    const auto places = zanto::enterWorkingFolder(command, zanto::folderEnvironmentFromSystem(),
                                                  zanto::programFile(argv[0]), problem);
    if (!places) {
        std::fprintf(stderr, "zanto: %s\n", problem.c_str());
        return 2;
    }
    // Through shared memory, Qt waits for the X server to finish reading the last picture
    // before each paint (a round trip per picture); Qt's own paints (the log, the lists) cost
    // both sides less as plain requests. The running times' frames have memory shared with the
    // server of their own, which needs no such wait (X11ImageSender). A setting of the user's
    // own is left as it is.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", "1");
    }
    zanto::platform::desktop::DisplayGuard displayGuard;
    QApplication application(argc, argv);
    displayGuard.release();
    zanto::platform::desktop::DesktopBackend backend(places->installedData);
    writeCountersEverySecond(application, backend);
    return zanto::runTimer(backend, zanto::RunSettings{contactSetting(), places->folder,
                                                       places->installedData, command.web});
}
