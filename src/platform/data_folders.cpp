/*
 * Searches an ordered list of folders for a file; the list must hold at least one, as working()
 * takes its first.
 */
#include "platform/data_folders.h"

#include <system_error>

namespace zanto::platform {

DataFolders::DataFolders(std::vector<std::filesystem::path> folders)
    : folders_(std::move(folders)) {
    if (folders_.empty()) {
        folders_.emplace_back(".");
    }
}

std::filesystem::path DataFolders::find(const std::filesystem::path& name) const {
    if (name.is_absolute()) {
        return name;
    }
    for (const auto& folder : folders_) {
        // With an error code, a folder that cannot be examined is passed over instead of throwing.
        std::error_code unknown;
        if (std::filesystem::path file = folder / name;
            std::filesystem::is_regular_file(file, unknown)) {
            return file;
        }
    }
    return working() / name;
}

}  // namespace zanto::platform
