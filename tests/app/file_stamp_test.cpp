/*
 * Checks what fileStampOf reports for a file on disk: whether it exists, its size, and whether its
 * write time is recent. One file is reused, its time moved before each stamp is taken.
 */
#include "app/file_stamp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "temp_folder.h"

namespace zanto {
namespace {

using namespace std::chrono_literals;
using testing::TempFolder;

// Only a file written in the last seconds is read again for a stamp too coarse to tell.
TEST(FileStamp, RecentOnlyWhenWrittenInTheLastSeconds) {
    const struct {
        const char* what;
        std::filesystem::file_time_type::duration written;  // from now
        bool recent;
    } cases[] = {
        {"just written", 0s, true},
        {"a second ago", -1s, true},
        {"ten seconds ago", -10s, false},
        {"an hour ahead of the clock", 1h, false},
    };
    TempFolder folder;
    folder.write("programma.csv", "Gara\r\n");
    const auto path = folder.path() / "programma.csv";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::last_write_time(path,
                                         std::filesystem::file_time_type::clock::now() + c.written);
        const FileStamp stamp = fileStampOf(path);
        EXPECT_TRUE(stamp.exists);
        // Four letters plus \r and \n make 6 bytes.
        EXPECT_EQ(stamp.size, 6u);
        EXPECT_EQ(stamp.recent, c.recent);
    }
    // This name was never written to the folder; a missing file is reported through exists.
    EXPECT_FALSE(fileStampOf(folder.path() / "iscritti.csv").exists);
}

}  // namespace
}  // namespace zanto
