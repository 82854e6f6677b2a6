// The OS layer's end requests on Windows: the console's Ctrl+C, Ctrl+Break and close, logoff
// and shutdown through a console control handler; the session's end of a windowed program
// reaches requestEnd from the backend's WM_ENDSESSION.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>

#include "platform/end_requests.h"

namespace zanto::platform {

namespace {

// The control handler runs on a thread of its own.
std::atomic<bool> endRequest{false};

BOOL WINAPI onConsoleControl(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            // Unhandled, a second press before the first was taken ends the program at once.
            return endRequest.exchange(true) ? FALSE : TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            endRequest = true;
            // The process ends as soon as this returns: hold on while the main loop saves the log
            // and ends the program, for as long as the system grants.
            Sleep(INFINITE);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

void catchEndRequests() {
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

bool endRequested() {
    return endRequest;
}

bool takeEndRequest() {
    return endRequest.exchange(false);
}

void requestEnd() {
    endRequest = true;
}

}  // namespace zanto::platform
