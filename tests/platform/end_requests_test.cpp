/*
 * Checks the flag that asks the program to end and the handle that wakes a waiting loop for it.
 * The request is state of the whole process, so the tests take what they request and leave nothing
 * pending for the next one. catchEndRequests comes first in each of them.
 */
#include "platform/os/end_requests.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <poll.h>
#endif

#include <csignal>

namespace zanto::platform {
namespace {

TEST(EndRequests, AreTakenOnceEach) {
    catchEndRequests();
    EXPECT_FALSE(takeEndRequest());
    requestEnd();
    requestEnd();
    EXPECT_TRUE(endRequested());
    EXPECT_TRUE(takeEndRequest());
    EXPECT_FALSE(endRequested());
    EXPECT_FALSE(takeEndRequest()) << "two requests before the take are one";
}

// Whether a loop waiting on the wake handle would wake now.
bool wakes(std::intptr_t handle) {
#ifdef _WIN32
    // A timeout of 0 looks at the handle without waiting.
    return WaitForSingleObject(reinterpret_cast<HANDLE>(handle), 0) == WAIT_OBJECT_0;
#else
    // poll reports that something can be read but does not read it, so asking twice gives the same
    // answer.
    pollfd watched{static_cast<int>(handle), POLLIN, 0};
    return ::poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN) != 0;
#endif
}

TEST(EndRequests, WakeAWaitingLoopUntilTaken) {
    catchEndRequests();
    const std::intptr_t handle = endRequestWakeHandle();
    ASSERT_NE(handle, noEndRequestWakeHandle);
    EXPECT_FALSE(wakes(handle));
    requestEnd();
    // One take has to clear both requests; a wake left over from the second would keep the loop
    // spinning with nothing to do.
    requestEnd();
    EXPECT_TRUE(wakes(handle));
    EXPECT_TRUE(wakes(handle)) << "looking does not take the request";
    EXPECT_TRUE(takeEndRequest());
    EXPECT_FALSE(wakes(handle)) << "a taken request leaves nothing to wake for";
    requestEnd();
    EXPECT_TRUE(wakes(handle)) << "the next request wakes again";
    EXPECT_TRUE(takeEndRequest());
    EXPECT_FALSE(wakes(handle));
}

#ifndef _WIN32
// raise returns after the handler has run, so the request can be checked at once. Without a
// handler in place the default action of these signals would end the test program.
TEST(EndRequests, ComeFromTheTerminationSignals) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        catchEndRequests();  // the handler resets itself after each signal
        ASSERT_EQ(std::raise(signal), 0);
        EXPECT_TRUE(wakes(endRequestWakeHandle()));
        EXPECT_TRUE(takeEndRequest());
        EXPECT_FALSE(wakes(endRequestWakeHandle()));
        EXPECT_FALSE(takeEndRequest());
    }
}
#endif

}  // namespace
}  // namespace zanto::platform
