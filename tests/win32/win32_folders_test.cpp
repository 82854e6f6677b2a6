// The working folder on Windows: --documenti works in Zanto of the user's Documents, the folder
// the installer's shortcut uses, wherever the user moved it.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>

#include "app/working_folder.h"
#include "temp_folder.h"

namespace zanto {
namespace {

constexpr const wchar_t* shellFolders =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// The shell's own record of the documents folder ("Personal"), read apart from the program;
// nothing while the system keeps the default one.
std::optional<std::wstring> recordedDocuments() {
    wchar_t value[MAX_PATH * 2];
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, shellFolders, L"Personal",
                     RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ, nullptr, value,
                     &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::wstring(value);
}

void recordDocuments(const std::optional<std::wstring>& folder) {
    if (!folder) {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, shellFolders, L"Personal");
        return;
    }
    RegSetKeyValueW(HKEY_CURRENT_USER, shellFolders, L"Personal", REG_EXPAND_SZ, folder->c_str(),
                    static_cast<DWORD>((folder->size() + 1) * sizeof(wchar_t)));
}

std::filesystem::path expanded(const std::wstring& folder) {
    wchar_t out[MAX_PATH * 2];
    ExpandEnvironmentStringsW(folder.c_str(), out, MAX_PATH * 2);
    return out;
}

TEST(Win32Folders, DocumentsAreTheSystemsDocumentsFolderWhereverTheUserMovedIt) {
    const std::optional<std::wstring> recorded = recordedDocuments();
    const CommandLine documents = parseCommandLine({"--documenti"});

    const FolderEnvironment environment = folderEnvironmentFromSystem();
    ASSERT_TRUE(environment.documents);
    EXPECT_TRUE(std::filesystem::equivalent(
        *environment.documents, expanded(recorded.value_or(L"%USERPROFILE%\\Documents"))));
    EXPECT_EQ(chooseWorkingFolder(documents, environment), *environment.documents / "Zanto");
    EXPECT_NE(chooseWorkingFolder(documents, environment), environment.home / "Zanto");

    // Moved elsewhere (a school's network drive, say): followed, as the installer follows it.
    testing::TempFolder moved;
    recordDocuments(moved.path().wstring());
    const FolderEnvironment afterMove = folderEnvironmentFromSystem();
    recordDocuments(recorded);
    ASSERT_TRUE(afterMove.documents);
    EXPECT_TRUE(std::filesystem::equivalent(*afterMove.documents, moved.path()));
    EXPECT_EQ(chooseWorkingFolder(documents, afterMove), *afterMove.documents / "Zanto");
}

}  // namespace
}  // namespace zanto
