#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/folder_lock.h"

namespace zanto::platform {

namespace {

class PosixLock final : public HeldLock {
  public:
    explicit PosixLock(int fd) : fd_(fd) {}
    ~PosixLock() override { ::close(fd_); }
    PosixLock(const PosixLock&) = delete;
    PosixLock& operator=(const PosixLock&) = delete;

  private:
    int fd_;
};

}  // namespace

LockAttempt lockFile(const std::filesystem::path& path) {
    constexpr int common = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | common, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // Someone else's lock file, or a read-only disk: a lock needs no write access.
        fd = ::open(path.c_str(), O_RDONLY | common);
    }
    if (fd < 0) {
        return {LockAttempt::Outcome::Unavailable, nullptr, std::strerror(errno)};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {LockAttempt::Outcome::Unavailable, nullptr, "not a regular file"};
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return {LockAttempt::Outcome::HeldByOther, nullptr, {}};
        }
        return {LockAttempt::Outcome::Unavailable, nullptr, std::strerror(error)};
    }
    return {LockAttempt::Outcome::Held, std::make_unique<PosixLock>(fd), {}};
}

}  // namespace zanto::platform
