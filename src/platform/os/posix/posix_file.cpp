// The OS layer's files on POSIX: open without blocking, flock for the exclusive hold, pread,
// write, fsync, ftruncate and rename.
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/exclusive_file.h"

namespace zanto::platform {

namespace {

FileError fileError(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return FileError::Missing;
        case EWOULDBLOCK:
            return FileError::InUse;
        case ELOOP:  // a link where none is taken
        case EISDIR:
        case ENXIO:  // a FIFO with no one at its other end
            return FileError::NotRegular;
        case EACCES:
        case EPERM:
        case EROFS:
            return FileError::Denied;
        case ENOSPC:
        case EDQUOT:
            return FileError::DiskFull;
        case EFBIG:
            return FileError::TooLarge;
        default:
            return FileError::Other;
    }
}

FileResult lastError() {
    return FileResult::failed(fileError(errno));
}

int descriptor(std::intptr_t handle) {
    return static_cast<int>(handle);
}

}  // namespace

ExclusiveFile::ExclusiveFile(const std::filesystem::path& path, Access access, Links links) {
    // Writes go at the end whatever was read before; a cut is not hindered by it.
    int flags = access == Access::Read ? O_RDONLY : O_RDWR | O_APPEND;
    if (access == Access::Append) {
        flags |= O_CREAT;
    }
    if (links == Links::Refuse) {
        flags |= O_NOFOLLOW;
    }
    // Without O_NONBLOCK opening a FIFO would wait for a writer.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        error_ = fileError(errno);
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error_ = fileError(errno);
    } else if (!S_ISREG(info.st_mode)) {
        error_ = FileError::NotRegular;
    } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error_ = fileError(errno);
    }
    if (error_ != FileError::None) {
        ::close(fd);
        return;
    }
    handle_ = fd;
    sizeAtOpening_ = static_cast<std::uint64_t>(info.st_size);
}

ExclusiveFile::~ExclusiveFile() {
    if (isOpen()) {
        ::close(descriptor(handle_));
    }
}

FileResult ExclusiveFile::readAt(std::uint64_t offset, std::size_t length, std::string& out) const {
    out.resize(length);
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n = ::pread(descriptor(handle_), out.data() + got, length - got,
                                  static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            out.clear();
            return lastError();
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return {};
}

FileResult ExclusiveFile::append(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor(handle_), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return lastError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

FileResult ExclusiveFile::flushToDisk() {
    // EINVAL: a file system that keeps nothing to flush.
    if (::fsync(descriptor(handle_)) != 0 && errno != EINVAL) {
        return lastError();
    }
    return {};
}

FileResult ExclusiveFile::cutTo(std::uint64_t size) {
    if (::ftruncate(descriptor(handle_), static_cast<off_t>(size)) != 0) {
        return lastError();
    }
    return {};
}

FileResult replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        return lastError();
    }
    return {};
}

}  // namespace zanto::platform
