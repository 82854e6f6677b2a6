/*
 * Answers where the user's folders and the program's own file are, and whether a folder takes new
 * files, by asking Windows each time and keeping no state. A lookup that fails gives an empty path
 * or no value.
 */
#include <cwchar>
#include <string>

#include <windows.h>

#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include "platform/os/user_folders.h"

namespace zanto::platform {

std::filesystem::path userStateFolder() {
    const DWORD length = ::GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
    if (length == 0) {
        return {};
    }
    // This length counts the closing null, the second call's result does not: a value of 10
    // characters gives 11, then 10, and the resize drops the null.
    std::wstring value(length, L'\0');
    value.resize(::GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), length));
    if (value.empty()) {
        return {};
    }
    return std::filesystem::path(value) / L"Zanto";
}

std::optional<std::filesystem::path> systemDocumentsFolder() {
    wchar_t* folder = nullptr;
    std::optional<std::filesystem::path> documents;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &folder)) &&
        folder != nullptr && *folder != L'\0') {
        documents = std::filesystem::path(folder);
    }
    ::CoTaskMemFree(folder);
    return documents;
}

std::filesystem::path programFile() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) {
            return {};
        }
        // A result equal to the buffer's size means the name was cut short, so the buffer doubles,
        // from 260 to 520 and on, until the name fits.
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name);
        }
        name.resize(name.size() * 2);
    }
}

bool canCreateFilesIn(const std::filesystem::path& folder) {
    const std::filesystem::path probe =
        folder / (L".zanto-probe-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                  std::to_wstring(::GetTickCount64()));
    // CREATE_NEW fails rather than open an existing file, and closing the handle deletes the
    // probe, so no separate removal is needed.
    HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    // A full disk still lets an empty file be made: one byte must go in too.
    DWORD written = 0;
    const bool ok = ::WriteFile(file, "", 1, &written, nullptr) && written == 1;
    ::CloseHandle(file);
    return ok;
}

}  // namespace zanto::platform
