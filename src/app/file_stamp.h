#pragma once

#include <cstdint>
#include <filesystem>

namespace zanto {

// What a look at a file tells without reading it: whether it is there, its size and the time it
// was last written. A spreadsheet's save changes one of them, so a file is read again only when
// its stamp differs from the one taken before it was read last.
struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};

    bool operator==(const FileStamp&) const = default;
};

FileStamp fileStampOf(const std::filesystem::path& path);

}  // namespace zanto
