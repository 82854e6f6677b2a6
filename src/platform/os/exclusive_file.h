#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/os/file_error.h"

namespace zanto::platform {

// A regular file held open by this program alone for the life of the object: while it is held,
// another program (or another object of this one) cannot take it, and opening it fails with
// `FileError::InUse` instead of waiting. A folder, a device or a pipe of that name is refused
// with `FileError::NotRegular`, without waiting on it either.
class ExclusiveFile {
  public:
    enum class Access {
        Read,    // an existing file, for reading
        Append,  // for reading and adding at its end; a missing file is made, nothing is cut
        Update,  // an existing file, for reading, adding and cutting
    };
    // `Refuse`: a symbolic link in the file's place is refused as not regular, so that a link
    // planted there cannot redirect what is written.
    enum class Links { Follow, Refuse };

    ExclusiveFile(const std::filesystem::path& path, Access access, Links links = Links::Follow);
    ~ExclusiveFile();
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;

    bool isOpen() const { return error_ == FileError::None; }
    // Why it could not be opened.
    FileError openError() const { return error_; }
    // The size when it was opened.
    std::uint64_t sizeAtOpening() const { return sizeAtOpening_; }

    // Up to `length` bytes from `offset` into `out`; fewer only at the end of the file.
    FileResult readAt(std::uint64_t offset, std::size_t length, std::string& out) const;
    // All of `bytes` at the end of the file, or a failure (what got in is not taken back).
    FileResult append(std::string_view bytes);
    // Write-through: returns once what was written is on the disk.
    FileResult flushToDisk();
    // The file cut back to its first `size` bytes.
    FileResult cutTo(std::uint64_t size);

  private:
    std::intptr_t handle_ = -1;  // a descriptor or a handle, as the system gives it
    FileError error_ = FileError::None;
    std::uint64_t sizeAtOpening_ = 0;
};

// Puts `from` in the place of `to` in one step: whoever opens `to` finds either its previous
// contents whole or the new ones whole. Both must be on the same volume.
FileResult replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace zanto::platform
