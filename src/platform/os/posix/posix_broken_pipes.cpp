// The OS layer's broken pipes on POSIX: SIGPIPE ignored, as long-running servers do.
#include <csignal>

#include "platform/os/broken_pipes.h"

namespace zanto::platform {

void ignoreBrokenPipes() {
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace zanto::platform
