/*
 * Writes whole, shortened and non-picture files into a temporary folder and checks that
 * bitmapFileSize gives the width and height where the header is complete and nullopt in the other
 * rows.
 */
#include <gtest/gtest.h>

#include <string>

#include "bmp_bytes.h"
#include "platform/bitmap_header.h"
#include "temp_folder.h"

namespace zanto::platform {
namespace {

// Every backend sizes a picture by its file's header, without decoding it.
TEST(BitmapFileSize, TheHeaderOfTheFileGivesTheSizeOrNothing) {
    zanto::testing::TempFolder folder;
    const std::string picture = zanto::testing::bmpBytes(400, 300, rgb(200, 220, 240));
    folder.write("whole.bmp", picture);
    // No pixel is kept here, yet the full 400 by 300 must come out.
    folder.write("header only.bmp", picture.substr(0, bitmapHeaderBytes));
    folder.write("cut.bmp", picture.substr(0, 20));
    folder.write("text.bmp", "not a picture at all, but long enough");
    struct Row {
        const char* file;
        std::optional<PixelSize> size;
    } rows[] = {
        {"whole.bmp", PixelSize{400, 300}}, {"header only.bmp", PixelSize{400, 300}},
        {"cut.bmp", std::nullopt},          {"text.bmp", std::nullopt},
        {"missing.bmp", std::nullopt},      {"", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        // Joined with the empty name, the path is that of the folder itself, which must give
        // nothing.
        EXPECT_EQ(bitmapFileSize(folder.path() / row.file), row.size);
    }
}

}  // namespace
}  // namespace zanto::platform
