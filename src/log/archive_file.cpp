#include "log/archive_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zanto {

namespace {

constexpr int notRegular = -1;
constexpr std::size_t pieceBytes = 1 << 20;

FileResult failure(int error) {
    if (error == EWOULDBLOCK) {
        return {false, "the file is in use by another program"};
    }
    if (error == notRegular) {
        return {false, "it is not a regular file"};
    }
    return {false, std::strerror(error)};
}

// A regular file held open with an exclusive lock for the life of the object. Opening never
// waits: a FIFO or a device is opened without blocking, seen for what it is and let go.
class ExclusiveFile {
  public:
    ExclusiveFile(const std::filesystem::path& path, int flags) {
        fd_ = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        struct stat info {};
        if (::fstat(fd_, &info) != 0) {
            fail(errno);
        } else if (!S_ISREG(info.st_mode)) {
            fail(notRegular);
        } else if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            fail(errno);
        } else {
            size_ = static_cast<std::uint64_t>(info.st_size);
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
    // The size when it was opened and locked.
    std::uint64_t size() const { return size_; }

  private:
    void fail(int error) {
        error_ = error;
        ::close(fd_);
        fd_ = -1;
    }

    int fd_ = -1;
    int error_ = 0;
    std::uint64_t size_ = 0;
};

// Reads up to `length` bytes at `offset`; fewer only at the end of the file.
FileResult readAt(int fd, std::uint64_t offset, std::size_t length, std::string& out) {
    out.resize(length);
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n =
            ::pread(fd, out.data() + got, length - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failure(errno);
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return {};
}

}  // namespace

FileResult appendToFile(const std::filesystem::path& path, std::string_view bytes,
                        const std::function<void(std::uint64_t)>& beforeWriting) {
    ExclusiveFile file(path, O_WRONLY | O_CREAT | O_APPEND);
    if (file.fd() < 0) {
        return failure(file.error());
    }
    if (beforeWriting) {
        beforeWriting(file.size());
    }
    int error = 0;
    while (!bytes.empty()) {
        const ssize_t written = ::write(file.fd(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            break;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (error == 0 && ::fsync(file.fd()) != 0 && errno != EINVAL) {
        error = errno;
    }
    if (error != 0) {
        // All or nothing: whatever part of the block got in goes again.
        if (::ftruncate(file.fd(), static_cast<off_t>(file.size())) == 0) {
            ::fsync(file.fd());
        }
        return failure(error);
    }
    return {};
}

FileResult readFile(const std::filesystem::path& path,
                    const std::function<bool(std::string_view)>& consume, bool& fromStart,
                    ReadLimits limits) {
    fromStart = true;
    ExclusiveFile file(path, O_RDONLY);
    if (file.fd() < 0) {
        return failure(file.error());
    }
    // What the file held when it was opened, and no more: a file that grows while it is read
    // cannot keep the reading going.
    const std::uint64_t end = file.size();
    std::uint64_t offset = end > limits.maxBytes ? end - limits.maxBytes : 0;
    fromStart = offset == 0;
    std::string piece;
    while (offset < end) {
        const auto length =
            static_cast<std::size_t>(std::min<std::uint64_t>(pieceBytes, end - offset));
        if (FileResult read = readAt(file.fd(), offset, length, piece); !read.ok) {
            return read;
        }
        if (piece.empty() || !consume(piece)) {
            break;
        }
        offset += piece.size();
    }
    return {};
}

FileResult readWholeFile(const std::filesystem::path& path, std::string& bytes) {
    bytes.clear();
    bool fromStart = true;
    return readFile(
        path,
        [&bytes](std::string_view piece) {
            bytes.append(piece);
            return true;
        },
        fromStart, ReadLimits{UINT64_MAX});
}

AppendOutcome settleAppend(const std::filesystem::path& path, std::uint64_t size,
                           std::string_view block) {
    ExclusiveFile file(path, O_RDWR);
    if (file.fd() < 0) {
        return file.error() == ENOENT ? AppendOutcome::Missing : AppendOutcome::Unknown;
    }
    if (file.size() <= size) {
        return AppendOutcome::Missing;
    }
    std::string there;
    const auto length =
        static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), file.size() - size));
    if (!readAt(file.fd(), size, length, there).ok) {
        return AppendOutcome::Unknown;
    }
    if (there != block.substr(0, there.size())) {
        return AppendOutcome::Missing;  // someone else's lines: not ours to touch
    }
    if (there.size() == block.size()) {
        return AppendOutcome::Whole;
    }
    if (file.size() == size + there.size() &&
        ::ftruncate(file.fd(), static_cast<off_t>(size)) == 0) {
        ::fsync(file.fd());
        return AppendOutcome::Missing;
    }
    return AppendOutcome::Unknown;
}

}  // namespace zanto
