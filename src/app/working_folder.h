#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"

namespace zanto {

// The user's documents folder as xdg-user-dirs records it (XDG_DOCUMENTS_DIR in the text of
// user-dirs.dirs, "$HOME/..." or an absolute path); nothing when it is not set or is the home
// folder itself.
std::optional<std::filesystem::path> documentsFolderIn(std::string_view userDirs,
                                                       const std::filesystem::path& home);

// What the working folder is chosen from, read from the environment by `fromEnvironment`.
struct FolderEnvironment {
    std::filesystem::path current;
    std::filesystem::path home;
    std::optional<std::filesystem::path> documents;  // an existing documents folder
};
FolderEnvironment folderEnvironmentFromSystem();

// The working folder the command line chooses: --cartella's folder, the folder Zanto in the
// documents folder (else in the home folder) for --documenti, else the current folder.
std::filesystem::path chooseWorkingFolder(const CommandLine& command,
                                          const FolderEnvironment& environment);

// The shipped data files of an installation, share/zanto beside the folder of the program
// (bin/zanto), wherever the installation was put; nothing when there is none.
std::optional<std::filesystem::path> installedDataFolder(const std::filesystem::path& program);
// The running program's file; `argv0` when the system cannot tell.
std::filesystem::path programFile(const char* argv0);

// Where the timer works and finds its files.
struct WorkingPlaces {
    std::filesystem::path folder;
    // The installation's data folders, looked in after the working folder.
    std::vector<std::filesystem::path> installedData;
};
// Chooses the working folder, makes it when missing and makes it the current folder. On
// failure, nothing and the reason in `problem`: one sentence in Italian (UTF-8), for a box or
// standard error.
std::optional<WorkingPlaces> enterWorkingFolder(const CommandLine& command,
                                                const FolderEnvironment& environment,
                                                const std::filesystem::path& program,
                                                std::string& problem);

}  // namespace zanto
