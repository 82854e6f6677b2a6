#pragma once

#include <filesystem>
#include <optional>

namespace zanto::platform {

// The folder where the program keeps what belongs to this user on this machine, whatever the
// working folder: $XDG_STATE_HOME/zanto, else ~/.local/state/zanto; on Windows
// %LOCALAPPDATA%\Zanto. Empty when the environment names no such place. Not created here.
std::filesystem::path userStateFolder();

// The user's documents folder where the system itself keeps it (Windows' known folder
// Documents, wherever the user moved it); nothing where the desktop's own files say it instead
// (xdg-user-dirs, which the working folder's rules read) or the system has none.
std::optional<std::filesystem::path> systemDocumentsFolder();

// The program's own file, as the system started it (to tell the teacher how to start it again);
// empty when the system does not say.
std::filesystem::path programFile();

// Whether a new file can be made in the folder now: tried by making one and removing it, which
// also sees a read-only disk, a full one and permissions, for any user.
bool canCreateFilesIn(const std::filesystem::path& folder);

}  // namespace zanto::platform
