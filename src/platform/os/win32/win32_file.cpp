// The OS layer's files on Windows: CreateFileW without sharing for the exclusive hold (every path
// through the wide-character API), ReadFile at an offset, WriteFile, FlushFileBuffers,
// SetEndOfFile and MoveFileExW.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>

#include "platform/os/exclusive_file.h"

namespace zanto::platform {

namespace {

// One call of ReadFile or WriteFile moves at most this much.
constexpr std::size_t chunkBytes = std::size_t{1} << 30;

FileError fileError(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return FileError::Missing;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_PIPE_BUSY:
            return FileError::InUse;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return FileError::Denied;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return FileError::DiskFull;
        case ERROR_FILE_TOO_LARGE:
            return FileError::TooLarge;
        case ERROR_CANT_ACCESS_FILE:
        case ERROR_CANT_RESOLVE_FILENAME:
        case ERROR_DIRECTORY:
            return FileError::NotRegular;
        default:
            return FileError::Other;
    }
}

FileResult lastError() {
    return FileResult::failed(fileError(GetLastError()));
}

HANDLE nativeHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

bool isFolder(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A symbolic link or a junction, as opposed to the other reparse points (files of a cloud
// folder, deduplicated files) that are files all the same.
bool isLink(HANDLE file) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag)) {
        return true;  // unknown: taken for a link, as refusing is the safe side
    }
    return (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
           (tag.ReparseTag == IO_REPARSE_TAG_SYMLINK ||
            tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT);
}

}  // namespace

ExclusiveFile::ExclusiveFile(const std::filesystem::path& path, Access access, Links links) {
    const DWORD desired = access == Access::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    const DWORD disposition = access == Access::Append ? OPEN_ALWAYS : OPEN_EXISTING;
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    if (links == Links::Refuse) {
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    }
    // No sharing at all: while the handle lives no other open of the file succeeds.
    HANDLE file = CreateFileW(path.c_str(), desired, 0, nullptr, disposition, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A folder is refused as "access denied": say what it is instead.
        error_ = error == ERROR_ACCESS_DENIED && isFolder(path) ? FileError::NotRegular
                                                                : fileError(error);
        return;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file) != FILE_TYPE_DISK) {
        error_ = FileError::NotRegular;  // a device, a pipe or a console
    } else if (!GetFileInformationByHandle(file, &info)) {
        error_ = fileError(GetLastError());
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
               (links == Links::Refuse && isLink(file))) {
        error_ = FileError::NotRegular;
    }
    if (error_ != FileError::None) {
        CloseHandle(file);
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    sizeAtOpening_ = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
}

ExclusiveFile::~ExclusiveFile() {
    if (isOpen()) {
        CloseHandle(nativeHandle(handle_));
    }
}

FileResult ExclusiveFile::readAt(std::uint64_t offset, std::size_t length, std::string& out) const {
    out.resize(length);
    std::size_t got = 0;
    while (got < length) {
        const std::uint64_t at = offset + got;
        OVERLAPPED position{};
        position.Offset = static_cast<DWORD>(at);
        position.OffsetHigh = static_cast<DWORD>(at >> 32);
        DWORD n = 0;
        const auto wanted = static_cast<DWORD>(std::min(length - got, chunkBytes));
        if (!ReadFile(nativeHandle(handle_), out.data() + got, wanted, &n, &position)) {
            if (GetLastError() == ERROR_HANDLE_EOF) {
                break;
            }
            out.clear();
            return lastError();
        }
        if (n == 0) {
            break;
        }
        got += n;
    }
    out.resize(got);
    return {};
}

FileResult ExclusiveFile::append(std::string_view bytes) {
    const HANDLE file = nativeHandle(handle_);
    // Reading at an offset moves the file's position: every append begins at the end again.
    if (!SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_END)) {
        return lastError();
    }
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto wanted = static_cast<DWORD>(std::min(bytes.size(), chunkBytes));
        if (!WriteFile(file, bytes.data(), wanted, &written, nullptr)) {
            return lastError();
        }
        bytes.remove_prefix(written);
    }
    return {};
}

FileResult ExclusiveFile::flushToDisk() {
    if (!FlushFileBuffers(nativeHandle(handle_))) {
        return lastError();
    }
    return {};
}

FileResult ExclusiveFile::cutTo(std::uint64_t size) {
    const HANDLE file = nativeHandle(handle_);
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(size);
    if (!SetFilePointerEx(file, position, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) {
        return lastError();
    }
    return {};
}

FileResult replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!MoveFileExW(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return lastError();
    }
    return {};
}

}  // namespace zanto::platform
