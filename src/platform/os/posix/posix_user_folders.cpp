#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "platform/os/user_folders.h"

namespace zanto::platform {

std::filesystem::path userStateFolder() {
    // Relative values are to be ignored, as the XDG rules ask.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state == '/') {
        return std::filesystem::path(state) / "zanto";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return std::filesystem::path(home) / ".local" / "state" / "zanto";
    }
    return {};
}

std::optional<std::filesystem::path> systemDocumentsFolder() {
    return std::nullopt;
}

std::filesystem::path programFile() {
    std::error_code unknown;
    std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", unknown);
    return unknown ? std::filesystem::path() : file;
}

bool canCreateFilesIn(const std::filesystem::path& folder) {
    std::string probe = (folder / ".zanto-probe-XXXXXX").string();
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // A full disk still lets an empty file be made: one byte must go in too.
    const bool written = ::write(fd, "", 1) == 1;
    ::close(fd);
    ::unlink(probe.c_str());
    return written;
}

}  // namespace zanto::platform
