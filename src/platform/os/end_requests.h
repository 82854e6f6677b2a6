#pragma once

#include <cstdint>

namespace zanto::platform {

// The system or the operator asks the program to end without its end button: on POSIX the
// signals SIGTERM, SIGHUP and SIGINT (the session closing, the terminal gone, Ctrl+C); on
// Windows the console's Ctrl+C, Ctrl+Break and close, and the session's end. The request is
// only noted; the main loop takes it and ends the program as a system close does. A second
// Ctrl+C (or signal of the same kind) before the first was taken ends the program at once.
void catchEndRequests();
// An end was asked for and the request has not been taken yet.
bool endRequested();
// Takes the request: true once per request.
bool takeEndRequest();
// Asks for the end from inside the program: a backend that learns of the session's end through
// its own messages (Windows' WM_ENDSESSION) delivers it here. Safe from any thread.
void requestEnd();

// What endRequestWakeHandle gives where there is nothing to watch.
constexpr std::intptr_t noEndRequestWakeHandle = -1;
// A handle that turns signalled when an end is requested, so that a loop waiting for input
// wakes for it: on POSIX a descriptor that becomes readable, on Windows a manual-reset event.
// takeEndRequest makes it quiet again. noEndRequestWakeHandle before catchEndRequests or where
// the system gave none; a loop then sees the request at its next deadline.
std::intptr_t endRequestWakeHandle();

}  // namespace zanto::platform
