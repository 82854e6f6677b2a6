#include "platform/end_signals.h"

#include <csignal>
#include <initializer_list>

namespace zanto::platform {

namespace {

// A signal handler can reach nothing but a flag of this type.
volatile std::sig_atomic_t endRequest = 0;

extern "C" void noteEndSignal(int) {
    endRequest = 1;
}

}  // namespace

void catchEndSignals() {
    struct sigaction action {};
    action.sa_handler = noteEndSignal;
    sigemptyset(&action.sa_mask);
    // Restarted calls keep a read or write in progress whole; the reset makes a second signal
    // end a program that no longer answers.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        sigaction(signal, &action, nullptr);
    }
}

bool endSignalled() {
    return endRequest != 0;
}

bool takeEndSignal() {
    if (endRequest == 0) {
        return false;
    }
    endRequest = 0;
    return true;
}

}  // namespace zanto::platform
