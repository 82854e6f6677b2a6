/*
 * Turns file errors and paths into text for diagnostics.
 */
#include "platform/os/file_error.h"

namespace zanto::platform {

const char* describe(FileError error) {
    // Without a default label, compilers can warn when a new FileError has no case; Other and
    // values outside the enum reach the final return.
    switch (error) {
        case FileError::None:
            return "no error";
        case FileError::Missing:
            return "no such file or folder";
        case FileError::InUse:
            return "the file is in use by another program";
        case FileError::NotRegular:
            return "it is not a regular file";
        case FileError::Denied:
            return "permission denied";
        case FileError::DiskFull:
            return "the disk is full";
        case FileError::TooLarge:
            return "the file is too large";
        case FileError::Other:
            break;
    }
    return "a system error";
}

std::string pathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    // u8string holds char8_t, which std::string does not accept directly, so the bytes are copied
    // one by one.
    return {text.begin(), text.end()};
}

}  // namespace zanto::platform
