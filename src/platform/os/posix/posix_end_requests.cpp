// The OS layer's end requests on POSIX: SIGTERM, SIGHUP and SIGINT. A self-pipe wakes a loop that
// waits for input.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <initializer_list>

#include "platform/os/end_requests.h"

namespace zanto::platform {

namespace {

// A signal handler may touch a lock-free atomic and nothing else of the program.
std::atomic<bool> endRequest{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// The pipe's two ends: a request writes a byte that wakes a waiting loop.
std::atomic<int> wakeRead{-1};
std::atomic<int> wakeWrite{-1};
static_assert(std::atomic<int>::is_always_lock_free);

// Safe in a signal handler and from any thread.
void wakeWaitingLoop() {
    if (const int descriptor = wakeWrite; descriptor >= 0) {
        const int saved = errno;
        const char byte = 1;
        // A full pipe already wakes the loop: a failed write loses nothing.
        [[maybe_unused]] const auto written = ::write(descriptor, &byte, 1);
        errno = saved;
    }
}

extern "C" void noteEndSignal(int) {
    endRequest = true;
    wakeWaitingLoop();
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

void catchEndRequests() {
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

bool endRequested() {
    return endRequest;
}

bool takeEndRequest() {
    if (!endRequest.exchange(false)) {
        return false;
    }
    char bytes[16];
    while (wakeRead >= 0 && ::read(wakeRead, bytes, sizeof bytes) > 0) {
    }
    // A request that came while the pipe was emptied keeps it readable.
    if (endRequest) {
        wakeWaitingLoop();
    }
    return true;
}

void requestEnd() {
    endRequest = true;
    wakeWaitingLoop();
}

std::intptr_t endRequestWakeHandle() {
    const int descriptor = wakeRead;
    return descriptor >= 0 ? descriptor : noEndRequestWakeHandle;
}

}  // namespace zanto::platform
