/*
 * Fills the buffer from getrandom, which may give fewer bytes than asked or be interrupted by a
 * signal, so it loops until count is reached.
 */
#include <sys/random.h>

#include <cerrno>

#include "platform/os/random_bytes.h"

namespace zanto::platform {

bool secureRandomBytes(unsigned char* out, std::size_t count) {
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got = getrandom(out + filled, count - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace zanto::platform
