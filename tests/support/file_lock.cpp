/*
 * Takes an exclusive hold on a file in the constructor and gives it up in the destructor, creating
 * the file when it is missing. Both platform versions keep what the system returned in the same
 * field, and throw at once instead of waiting when another holder has the file.
 */
#include "file_lock.h"

#include <stdexcept>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace zanto::testing {

// The system's own calls, not the timer's file layer: the lock is what another program would
// take.
#ifdef _WIN32
FileLock::FileLock(const std::filesystem::path& path) {
    // A share mode of 0 is the lock: other opens for reading, writing or deleting fail until this
    // handle is closed.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot lock " + path.string());
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
}

FileLock::~FileLock() {
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
}
#else
FileLock::FileLock(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // LOCK_NB turns a lock held elsewhere into an error instead of a wait.
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        throw std::runtime_error("cannot lock " + path.string());
    }
    handle_ = fd;
}

FileLock::~FileLock() {
    ::close(static_cast<int>(handle_));
}
#endif

}  // namespace zanto::testing
