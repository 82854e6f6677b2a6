#include <string>

#include <windows.h>

#include "platform/os/folder_lock.h"

namespace zanto::platform {

namespace {

class Win32Lock final : public HeldLock {
  public:
    explicit Win32Lock(HANDLE file) : file_(file) {}
    // Marked for deletion while still locked: the file goes with the last handle, and a copy
    // that opened it meanwhile sees it pending deletion once it has the lock, and tries again.
    ~Win32Lock() override {
        FILE_DISPOSITION_INFO remove{TRUE};
        ::SetFileInformationByHandle(file_, FileDispositionInfo, &remove, sizeof remove);
        ::CloseHandle(file_);
    }
    Win32Lock(const Win32Lock&) = delete;
    Win32Lock& operator=(const Win32Lock&) = delete;

  private:
    HANDLE file_;
};

std::string systemError(DWORD code) {
    return "errore di sistema " + std::to_string(code);
}

bool pendingDeletion(HANDLE file) {
    FILE_STANDARD_INFO info{};
    return ::GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info) &&
           info.DeletePending;
}

// One try. `removedMeanwhile`: the holder before was removing the file; try again.
LockAttempt lockOnce(const std::filesystem::path& path, bool& removedMeanwhile) {
    // Every copy lets the others delete the file: the holder removes it at its end.
    constexpr DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, share, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED) {
        // Someone else's lock file, or a read-only share: a lock needs no write access.
        file = ::CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        // A file pending deletion refuses every open: the holder is ending.
        removedMeanwhile = file == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED;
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
    if (pendingDeletion(file)) {
        ::CloseHandle(file);
        removedMeanwhile = true;
        return {LockAttempt::Outcome::Unavailable, nullptr, "rimosso mentre era bloccato"};
    }
    return {LockAttempt::Outcome::Held, std::make_unique<Win32Lock>(file), {}};
}

}  // namespace

LockAttempt lockFile(const std::filesystem::path& path) {
    // A file pending deletion goes only when its last handle closes: a moment between tries.
    return lockAcrossRemovals(
        [&](bool& removedMeanwhile) { return lockOnce(path, removedMeanwhile); },
        [] { ::Sleep(10); });
}

}  // namespace zanto::platform
