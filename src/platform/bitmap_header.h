#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace zanto::platform {

struct PixelSize {
    int width = 0;
    int height = 0;

    friend bool operator==(PixelSize, PixelSize) = default;
};

// Bytes at the start of a .bmp file that hold its size, in every header kind it may have.
constexpr std::size_t bitmapHeaderBytes = 30;
// Larger pictures are refused: no window of the program could show them.
constexpr int maxBitmapSide = 16384;

// The pixel size a .bmp file's header gives, or nothing when the bytes do not start a bitmap
// with a header kind, plane count and colour depth that a bitmap reader accepts. A negative
// height (rows stored top-down) gives the same size as a positive one.
std::optional<PixelSize> bitmapHeaderSize(std::string_view bytes);
// The same, read from the start of a file; nothing when the file cannot be read.
std::optional<PixelSize> bitmapFileSize(const std::filesystem::path& file);

}  // namespace zanto::platform
