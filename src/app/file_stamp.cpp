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
    // A time ahead of the clock (a stick written on a machine whose clock or time zone is
    // off) is not recent: it would be read again at every look, for hours.
    const auto age = std::filesystem::file_time_type::clock::now() - stamp.written;
    stamp.recent =
        age >= std::filesystem::file_time_type::duration::zero() && age < FileStamp::coarsest;
    return stamp;
}

}  // namespace zanto
