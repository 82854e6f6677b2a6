#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zanto {

// The outcome of one file operation: on failure, the system's reason in words.
struct FileResult {
    bool ok = true;
    std::string reason;
};

// Opens the file exclusively for one operation: another program holding it makes the open fail.
// Appending creates a missing file and never truncates.
FileResult appendToFile(const std::filesystem::path& path, std::string_view bytes);
FileResult readWholeFile(const std::filesystem::path& path, std::string& bytes);

}  // namespace zanto
