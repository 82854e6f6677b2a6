#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/folder_lock.h"

namespace zanto::platform {

namespace {

class PosixLock final : public HeldLock {
  public:
    PosixLock(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    // Removed while still locked: a copy that opened the file meanwhile finds, once it has
    // the lock, that the name no longer leads to it, and tries again with a new file.
    ~PosixLock() override {
        ::unlink(path_.c_str());
        ::close(fd_);
    }
    PosixLock(const PosixLock&) = delete;
    PosixLock& operator=(const PosixLock&) = delete;

  private:
    int fd_;
    std::filesystem::path path_;
};

// Whether the name still leads to the open file: the holder before may have removed it.
bool stillNamed(int fd, const std::filesystem::path& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

LockAttempt lockOnce(const std::filesystem::path& path, bool& removedMeanwhile) {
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
    if (!stillNamed(fd, path)) {
        ::close(fd);
        removedMeanwhile = true;
        return {LockAttempt::Outcome::Unavailable, nullptr, "rimosso mentre era bloccato"};
    }
    return {LockAttempt::Outcome::Held, std::make_unique<PosixLock>(fd, path), {}};
}

}  // namespace

LockAttempt lockFile(const std::filesystem::path& path) {
    // The new file is there at once: no pause between tries.
    return lockAcrossRemovals(
        [&](bool& removedMeanwhile) { return lockOnce(path, removedMeanwhile); }, [] {});
}

}  // namespace zanto::platform
