#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zanto::platform {

// Why a file operation failed, in the few kinds the program tells apart. The words shown to the
// operator belong to the application; the system's own texts never reach the screen.
enum class FileError {
    None,
    Missing,     // the file, or a folder on its path, does not exist
    InUse,       // another program holds it
    NotRegular,  // a folder, a device, a pipe, or a link where none is taken
    Denied,      // no permission, or a read-only file or disk
    DiskFull,
    TooLarge,  // beyond what the system lets this file grow to
    Other,
};

// The outcome of one file operation.
struct FileResult {
    bool ok = true;
    FileError error = FileError::None;

    static FileResult failed(FileError error) { return {false, error}; }
};

// A short English description for diagnostics on standard error.
const char* describe(FileError error);

// A path as bytes to print: UTF-8 wherever the system's own form is wide.
std::string pathText(const std::filesystem::path& path);

}  // namespace zanto::platform
