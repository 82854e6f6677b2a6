#include "log/archive_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zanto {

namespace {

FileResult failure(int error) {
    if (error == EWOULDBLOCK) {
        return {false, "the file is in use by another program"};
    }
    return {false, std::strerror(error)};
}

// A file descriptor held with an exclusive lock for the life of the object.
class ExclusiveFile {
  public:
    ExclusiveFile(const std::filesystem::path& path, int flags) {
        fd_ = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            error_ = errno;
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~ExclusiveFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;

    int fd() const { return fd_; }
    int error() const { return error_; }

  private:
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace

FileResult appendToFile(const std::filesystem::path& path, std::string_view bytes) {
    ExclusiveFile file(path, O_WRONLY | O_CREAT | O_APPEND);
    if (file.fd() < 0) {
        return failure(file.error());
    }
    while (!bytes.empty()) {
        const ssize_t written = ::write(file.fd(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failure(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::fsync(file.fd()) != 0 && errno != EINVAL) {
        return failure(errno);
    }
    return {};
}

FileResult readWholeFile(const std::filesystem::path& path, std::string& bytes) {
    bytes.clear();
    ExclusiveFile file(path, O_RDONLY);
    if (file.fd() < 0) {
        return failure(file.error());
    }
    char buffer[8192];
    while (true) {
        const ssize_t got = ::read(file.fd(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failure(errno);
        }
        if (got == 0) {
            return {};
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace zanto
