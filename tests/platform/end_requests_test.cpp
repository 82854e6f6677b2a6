#include "platform/end_requests.h"

#include <gtest/gtest.h>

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

#ifndef _WIN32
TEST(EndRequests, ComeFromTheTerminationSignals) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        catchEndRequests();  // the handler resets itself after each signal
        ASSERT_EQ(std::raise(signal), 0);
        EXPECT_TRUE(takeEndRequest());
        EXPECT_FALSE(takeEndRequest());
    }
}
#endif

}  // namespace
}  // namespace zanto::platform
