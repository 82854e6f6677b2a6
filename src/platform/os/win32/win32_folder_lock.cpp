#include <string>

#include <windows.h>

#include "platform/os/folder_lock.h"

namespace zanto::platform {

namespace {

class Win32Lock final : public HeldLock {
  public:
    explicit Win32Lock(HANDLE file) : file_(file) {}
    ~Win32Lock() override { ::CloseHandle(file_); }
    Win32Lock(const Win32Lock&) = delete;
    Win32Lock& operator=(const Win32Lock&) = delete;

  private:
    HANDLE file_;
};

std::string systemError(DWORD code) {
    return "errore di sistema " + std::to_string(code);
}

}  // namespace

LockAttempt lockFile(const std::filesystem::path& path) {
    constexpr DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED) {
        // Someone else's lock file, or a read-only share: a lock needs no write access.
        file = ::CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (file == INVALID_HANDLE_VALUE) {
        return {LockAttempt::Outcome::Unavailable, nullptr, systemError(::GetLastError())};
    }
    OVERLAPPED whole{};
    if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                      MAXDWORD, &whole)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(file);
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
            return {LockAttempt::Outcome::HeldByOther, nullptr, {}};
        }
        return {LockAttempt::Outcome::Unavailable, nullptr, systemError(error)};
    }
    return {LockAttempt::Outcome::Held, std::make_unique<Win32Lock>(file), {}};
}

}  // namespace zanto::platform
