#pragma once

#include <filesystem>

namespace zanto::testing {

// Holds a file open with an exclusive lock, as another program would.
class FileLock {
  public:
    explicit FileLock(const std::filesystem::path& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    int fd_ = -1;
};

}  // namespace zanto::testing
