// The OS layer's end requests on Windows: the console's Ctrl+C, Ctrl+Break and close, logoff
// and shutdown through a console control handler; the session's end of a windowed program
// reaches requestEnd from the backend's WM_ENDSESSION. A manual-reset event wakes a loop that
// waits for input.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>

#include "platform/os/end_requests.h"

namespace zanto::platform {

namespace {

// The control handler runs on a thread of its own.
std::atomic<bool> endRequest{false};
// Signalled while a request waits to be taken; null before catchEndRequests.
std::atomic<HANDLE> wakeEvent{nullptr};

// Safe from any thread.
void wakeWaitingLoop() {
    if (const HANDLE event = wakeEvent) {
        SetEvent(event);
    }
}

// Notes a request; true when one was already waiting.
bool noteRequest() {
    const bool waiting = endRequest.exchange(true);
    wakeWaitingLoop();
    return waiting;
}

BOOL WINAPI onConsoleControl(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            // Unhandled, a second press before the first was taken ends the program at once.
            return noteRequest() ? FALSE : TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            noteRequest();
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
    if (!wakeEvent) {
        // Lives as long as the process, like the handler that sets it.
        wakeEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

bool endRequested() {
    return endRequest;
}

bool takeEndRequest() {
    if (!endRequest.exchange(false)) {
        return false;
    }
    if (const HANDLE event = wakeEvent) {
        ResetEvent(event);
    }
    // A request that came while the event was reset keeps it signalled.
    if (endRequest) {
        wakeWaitingLoop();
    }
    return true;
}

void requestEnd() {
    noteRequest();
}

std::intptr_t endRequestWakeHandle() {
    const HANDLE event = wakeEvent;
    return event ? reinterpret_cast<std::intptr_t>(event) : noEndRequestWakeHandle;
}

}  // namespace zanto::platform
