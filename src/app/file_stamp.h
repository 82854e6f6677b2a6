#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>

namespace zanto {

// What a look at a file tells without reading it: whether it is there, its size and the time it
// was last written. A spreadsheet's save changes one of them, so a file is read again only when
// its stamp differs from the one taken before it was read last.
struct FileStamp {
    // Some file systems and libraries keep the time only to the second or two (FAT, stat under
    // mingw-w64): two saves of one size within that time look alike, so a file written that
    // recently is read again all the same, until its time is older.
    static constexpr std::chrono::seconds coarsest{3};

    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};
    bool recent = false;  // written less than `coarsest` before the look

    bool operator==(const FileStamp& other) const {
        return exists == other.exists && size == other.size && written == other.written;
    }
};

FileStamp fileStampOf(const std::filesystem::path& path);

}  // namespace zanto
