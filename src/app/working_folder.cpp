/*
 * Decides which folder the program works in and moves the process there. The environment is read
 * once into a FolderEnvironment, the choice is made from that and the command line, and
 * enterWorkingFolder then makes the folder, enters it and looks for the installed data beside the
 * program. The environment and the program's path have to be taken before entering, because both
 * can depend on the current folder, which entering changes for the whole process. Failures come
 * back as values: an empty optional, and for the working folder also a sentence for the operator.
 */
#include "app/working_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/os/file_error.h"
#include "platform/os/user_folders.h"
#include "results/start_list.h"

namespace zanto {

namespace {

constexpr const char* menuFolderName = "Zanto";

// Why a folder cannot be made or entered, in the operator's words (UTF-8).
std::string folderErrorText(std::error_code error) {
    // The generic condition lets one set of comparisons serve every system's own error codes; the
    // last line still prints the original number.
    const std::error_condition condition = error.default_error_condition();
    if (condition == std::errc::permission_denied ||
        condition == std::errc::operation_not_permitted) {
        return "accesso negato";
    }
    if (condition == std::errc::read_only_file_system) {
        // A \x escape swallows every hex digit behind it, so the space after \xA8 matters: a
        // letter from a to f there would become part of the number.
        return "il disco \xC3\xA8 di sola lettura";
    }
    if (condition == std::errc::no_space_on_device) {
        return "il disco \xC3\xA8 pieno";
    }
    if (condition == std::errc::not_a_directory || condition == std::errc::file_exists) {
        return "sul percorso c'\xC3\xA8 un file al posto di una cartella";
    }
    if (condition == std::errc::no_such_file_or_directory) {
        return "il percorso non esiste";
    }
    if (condition == std::errc::filename_too_long) {
        return "il nome \xC3\xA8 troppo lungo";
    }
    return "errore del sistema " + std::to_string(error.value());
}

// An unset variable and an empty one look the same to the callers, which test only for empty.
std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

bool isFolder(const std::filesystem::path& path) {
    // With an error code the query does not throw; a path that cannot be examined counts as no
    // folder.
    std::error_code unknown;
    return std::filesystem::is_directory(path, unknown);
}

}  // namespace

// With home /home/a, the line XDG_DOCUMENTS_DIR="$HOME/Documenti" gives /home/a/Documenti. The
// last well-formed assignment wins, and a malformed one leaves the earlier value standing.
std::optional<std::filesystem::path> documentsFolderIn(std::string_view userDirs,
                                                       const std::filesystem::path& home) {
    constexpr std::string_view key = "XDG_DOCUMENTS_DIR=";
    std::optional<std::string> value;
    while (!userDirs.empty()) {
        const auto end = userDirs.find('\n');
        std::string_view line = userDirs.substr(0, end);
        // The last line may lack a newline: npos + 1 would wrap to 0, remove nothing and loop
        // forever.
        userDirs.remove_prefix(end == std::string_view::npos ? userDirs.size() : end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.remove_suffix(1);
        }
        if (!line.starts_with(key)) {
            continue;
        }
        line.remove_prefix(key.size());
        // The length test keeps a lone quote from passing as both opening and closing, and size()
        // - 2 below from wrapping.
        if (line.size() < 2 || line.front() != '"' || line.back() != '"') {
            continue;
        }
        value = std::string(line.substr(1, line.size() - 2));
    }
    if (!value) {
        return std::nullopt;
    }
    std::filesystem::path folder;
    if (value->starts_with("$HOME")) {
        std::string_view rest = std::string_view(*value).substr(5);
        if (!rest.empty() && rest.front() != '/') {
            return std::nullopt;  // $HOMEWORK is no folder of $HOME
        }
        // Joining a path that begins with a slash would discard home and yield an absolute path.
        while (rest.starts_with("/")) {
            rest.remove_prefix(1);
        }
        if (rest.empty()) {
            return std::nullopt;  // the home folder itself: documents are not set apart
        }
        folder = home / rest;
    } else if (value->starts_with("/")) {
        folder = *value;
    } else {
        return std::nullopt;
    }
    // Catches the home folder written out in full, such as /home/a without $HOME. The comparison
    // is of text only; links are not followed.
    if (folder.lexically_normal() == home.lexically_normal()) {
        return std::nullopt;
    }
    return folder;
}

FolderEnvironment folderEnvironmentFromSystem() {
    FolderEnvironment environment;
    std::error_code unknown;
    environment.current = std::filesystem::current_path(unknown);
    std::string home = environmentValue("HOME");
    if (home.empty()) {
        home = environmentValue("USERPROFILE");
    }
    environment.home = home.empty() ? environment.current : std::filesystem::path(home);

    // Where the system keeps the documents folder itself (Windows), that one; else the one the
    // desktop's xdg-user-dirs file names.
    if (auto documents = platform::systemDocumentsFolder(); documents && isFolder(*documents)) {
        environment.documents = std::move(documents);
        return environment;
    }
    std::filesystem::path config = environmentValue("XDG_CONFIG_HOME");
    // A relative value is ignored like a missing one.
    if (config.empty() || !config.is_absolute()) {
        config = environment.home / ".config";
    }
    // A file that cannot be opened leaves the text empty, so no documents folder is found and
    // chooseWorkingFolder falls back to home.
    std::ifstream file(config / "user-dirs.dirs", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (auto documents = documentsFolderIn(text.str(), environment.home);
        documents && isFolder(*documents)) {
        environment.documents = std::move(documents);
    }
    return environment;
}

std::filesystem::path chooseWorkingFolder(const CommandLine& command,
                                          const FolderEnvironment& environment) {
    if (command.folder) {
        // An absolute command.folder replaces current in this join; a relative one is taken from
        // where the program was started.
        return environment.current / *command.folder;
    }
    if (command.documentsFolder) {
        return environment.documents.value_or(environment.home) / menuFolderName;
    }
    return environment.current;
}

std::optional<std::filesystem::path> installedDataFolder(const std::filesystem::path& program) {
    // /usr/bin/zanto leads to /usr/share/zanto.
    std::filesystem::path folder = program.parent_path().parent_path() / "share" / "zanto";
    if (!isFolder(folder)) {
        return std::nullopt;
    }
    return folder;
}

std::filesystem::path programFile(const char* argv0) {
    std::error_code unknown;
    // Linux tells it exactly; elsewhere the name it was started by is the best there is.
    if (auto file = std::filesystem::read_symlink("/proc/self/exe", unknown); !unknown) {
        return file;
    }
    const std::filesystem::path started = argv0 == nullptr ? "" : argv0;
    if (auto file = std::filesystem::weakly_canonical(started, unknown); !unknown) {
        return file;
    }
    return started;
}

std::optional<WorkingPlaces> enterWorkingFolder(const CommandLine& command,
                                                const FolderEnvironment& environment,
                                                const std::filesystem::path& program,
                                                std::string& problem) {
    WorkingPlaces places;
    places.folder = chooseWorkingFolder(command, environment);
    // Asked before create_directories, since afterwards a new folder cannot be told from an old
    // one.
    const bool made = !isFolder(places.folder);
    std::error_code error;
    std::filesystem::create_directories(places.folder, error);
    if (!error && !isFolder(places.folder)) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    if (!error) {
        std::filesystem::current_path(places.folder, error);
    }
    if (error) {
        problem = "Zanto non pu\xC3\xB2 lavorare nella cartella \"" +
                  platform::pathText(places.folder) + "\": " + folderErrorText(error) + ".";
        return std::nullopt;
    }
    if (auto installed = installedDataFolder(program)) {
        // The documents folder made now gets the example start list to copy from; a list there
        // is the teacher's and is never touched.
        if (made && command.documentsFolder) {
            // A failed copy does not stop start-up: the example list is only a convenience.
            std::error_code ignored;
            std::filesystem::copy_file(*installed / StartList::fileName,
                                       places.folder / StartList::fileName,
                                       std::filesystem::copy_options::skip_existing, ignored);
        }
        places.installedData.push_back(std::move(*installed));
    }
    return places;
}

}  // namespace zanto
