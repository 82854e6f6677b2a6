#include "app/file_stamp.h"

namespace zanto {

FileStamp fileStampOf(const std::filesystem::path& path) {
    std::error_code error;
    FileStamp stamp;
    stamp.written = std::filesystem::last_write_time(path, error);
    if (error) {
        return {};
    }
    stamp.size = std::filesystem::file_size(path, error);
    stamp.exists = !error;
    stamp.recent =
        std::filesystem::file_time_type::clock::now() - stamp.written < FileStamp::coarsest;
    return stamp;
}

}  // namespace zanto
