#pragma once

#include <cstdint>
#include <filesystem>

namespace zanto::testing {

// Holds a file open with an exclusive lock, as another program would: flock on POSIX, an open
// that shares nothing on Windows.
class FileLock {
  public:
    explicit FileLock(const std::filesystem::path& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    std::intptr_t handle_ = -1;  // a descriptor or a handle
};

}  // namespace zanto::testing
