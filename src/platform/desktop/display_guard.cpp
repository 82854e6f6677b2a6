/*
 * Swaps Qt's message handler for one that turns a fatal message into one line on stderr and exit
 * code 2, until release() or the destructor puts the previous handler back.
 */
#include "platform/desktop/display_guard.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zanto::platform::desktop {

namespace {

void startingMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr,
                     "zanto: lo schermo %s non si apre: \xC3\xA8 indicato ma non risponde.\n",
                     display != nullptr && *display != '\0' ? display : "(WAYLAND_DISPLAY)");
        std::fflush(stderr);
        // Leaves without running destructors or exit handlers; on a return from here Qt would
        // abort.
        std::_Exit(2);
    }
    // The platform plugin's own account of the failure would only repeat the line above.
    if (context.category != nullptr && std::strncmp(context.category, "qt.qpa.", 7) == 0) {
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

DisplayGuard::DisplayGuard() : previous_(qInstallMessageHandler(startingMessages)) {}

DisplayGuard::~DisplayGuard() {
    release();
}

void DisplayGuard::release() {
    // Restores once only, so the destructor after an earlier release() does not displace a handler
    // installed since.
    if (held_) {
        qInstallMessageHandler(previous_);
        held_ = false;
    }
}

}  // namespace zanto::platform::desktop
