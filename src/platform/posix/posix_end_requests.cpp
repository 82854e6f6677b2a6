// The OS layer's end requests on POSIX: SIGTERM, SIGHUP and SIGINT.
#include <atomic>
#include <csignal>
#include <initializer_list>

#include "platform/end_requests.h"

namespace zanto::platform {

namespace {

// A signal handler may touch a lock-free atomic and nothing else of the program.
std::atomic<bool> endRequest{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void noteEndSignal(int) {
    endRequest = true;
}

}  // namespace

void catchEndRequests() {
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
    return endRequest.exchange(false);
}

void requestEnd() {
    endRequest = true;
}

}  // namespace zanto::platform
