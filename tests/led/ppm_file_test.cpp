/*
 * Checks that writePpm writes a picture as a binary P6 file, byte for byte, and returns false when
 * the file cannot be made.
 */
#include "led/ppm_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zanto {
namespace {

using platform::rgb;

TEST(WritePpm, WritesABinaryHeaderAndRowsFromTheTop) {
    platform::Picture picture(2, 2, rgb(0, 0, 0));
    picture.setPixel(0, 0, rgb(255, 10, 0));
    picture.setPixel(1, 1, rgb(1, 2, 200));
    const auto path = (std::filesystem::temp_directory_path() / "zanto_led_ppm_test.ppm").string();

    ASSERT_TRUE(writePpm(path, picture));
    std::string bytes;
    {
        // Closed before the removal, which Windows refuses for an open file.
        std::ifstream file(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), {});
    }
    std::filesystem::remove(path);

    // Three bytes per pixel, top row first. The green of 10 is a line feed, which text mode on
    // Windows would write as two bytes. The array holds zeros, so its length has to be given.
    const char pixels[] = {'\xFF', '\x0A', 0, 0, 0, 0, 0, 0, 0, '\x01', '\x02', '\xC8'};
    EXPECT_EQ(bytes, "P6\n2 2\n255\n" + std::string(pixels, sizeof pixels));
}

TEST(WritePpm, ReportsAFolderThatDoesNotExist) {
    EXPECT_FALSE(writePpm("/nonexistent-folder/panel.ppm", platform::Picture(1, 1)));
}

}  // namespace
}  // namespace zanto
