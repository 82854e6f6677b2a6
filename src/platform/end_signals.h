#pragma once

namespace zanto::platform {

// SIGTERM, SIGHUP and SIGINT ask the program to end: the session is closing, the terminal went
// away or the operator pressed Ctrl+C. The handler only notes the request; the main loop ends
// the program as a system close does. A second signal of the same kind ends it at once.
void catchEndSignals();
// A signal asked the program to end and the request has not been taken yet.
bool endSignalled();
// Takes the request: true once per arrival of a signal.
bool takeEndSignal();
// A descriptor that becomes readable when a signal arrives, so that a loop waiting for input
// wakes for it; -1 before catchEndSignals or where there is none. takeEndSignal empties it.
int endSignalWakeDescriptor();

}  // namespace zanto::platform
