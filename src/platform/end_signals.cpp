#include "platform/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace zanto::platform {

namespace {

// A signal handler can reach nothing but a flag of this type.
volatile std::sig_atomic_t endRequest = 0;
// The pipe's two ends: the handler writes a byte that wakes a waiting loop.
int wakeRead = -1;
volatile std::sig_atomic_t wakeWrite = -1;

extern "C" void noteEndSignal(int) {
    endRequest = 1;
    if (wakeWrite >= 0) {
        const int saved = errno;
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(wakeWrite, &byte, 1);
        errno = saved;
    }
}

void openWakePipe() {
    int ends[2];
    if (wakeRead >= 0 || ::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
        return;
    }
    wakeRead = ends[0];
    wakeWrite = ends[1];
}

}  // namespace

void catchEndSignals() {
    openWakePipe();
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
    char bytes[16];
    while (wakeRead >= 0 && ::read(wakeRead, bytes, sizeof bytes) > 0) {
    }
    return true;
}

int endSignalWakeDescriptor() {
    return wakeRead;
}

}  // namespace zanto::platform
