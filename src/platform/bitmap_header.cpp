/*
 * Finds the width and height of a bitmap from the first bytes of its file, without decoding any
 * pixels. bitmapFileSize hands on whatever it could read, and bitmapHeaderSize picks the field
 * layout by the header's own size. Both give nothing on failure, so unreadable, short and foreign
 * files look alike to the caller.
 */
#include "platform/bitmap_header.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace zanto::platform {

namespace {

constexpr std::size_t fileHeader = 14;

// Goes from the last byte to the first, as the last is the highest: 40 01 (hex) gives 0x0140, or
// 320. The caller must have checked that at + width stays within bytes.
std::uint32_t littleEndian(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = width; i-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

bool knownDepth(std::uint32_t bits) {
    switch (bits) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::optional<PixelSize> bitmapHeaderSize(std::string_view bytes) {
    if (bytes.size() < fileHeader + 12 || bytes[0] != 'B' || bytes[1] != 'M') {
        return std::nullopt;
    }
    const std::uint32_t headerSize = littleEndian(bytes, fileHeader, 4);
    long long width = 0;
    long long height = 0;
    std::uint32_t planes = 0;
    std::uint32_t depth = 0;
    if (headerSize == 12) {
        // The old core header: 16-bit unsigned sides.
        width = littleEndian(bytes, fileHeader + 4, 2);
        height = littleEndian(bytes, fileHeader + 6, 2);
        planes = littleEndian(bytes, fileHeader + 8, 2);
        depth = littleEndian(bytes, fileHeader + 10, 2);
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 64 ||
               headerSize == 108 || headerSize == 124) {
        // The first check covers only the 26 bytes of the shortest kind; here the depth field ends
        // at byte 30.
        if (bytes.size() < fileHeader + 16) {
            return std::nullopt;
        }
        width = static_cast<std::int32_t>(littleEndian(bytes, fileHeader + 4, 4));
        height = static_cast<std::int32_t>(littleEndian(bytes, fileHeader + 8, 4));
        planes = littleEndian(bytes, fileHeader + 12, 2);
        depth = littleEndian(bytes, fileHeader + 14, 2);
    } else {
        return std::nullopt;
    }
    // Taken as long long, so that even the lowest 32-bit height has a positive counterpart, which
    // the limit then refuses.
    height = std::llabs(height);
    if (planes != 1 || !knownDepth(depth) || width <= 0 || height <= 0 || width > maxBitmapSide ||
        height > maxBitmapSide) {
        return std::nullopt;
    }
    return PixelSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<PixelSize> bitmapFileSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string header(bitmapHeaderBytes, '\0');
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    // gcount is 0 when the file did not open, so the zero filling is never parsed as a header.
    header.resize(static_cast<std::size_t>(in.gcount()));
    return bitmapHeaderSize(header);
}

}  // namespace zanto::platform
