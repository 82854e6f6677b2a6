/*
 * Writes a text header with the size and the maximum 255, then three bytes per pixel in red,
 * green, blue order.
 */
#include "led/ppm_file.h"

#include <fstream>

namespace zanto {

bool writePpm(const std::string& path, const platform::Picture& picture) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        return false;
    }
    file << "P6\n" << picture.width() << ' ' << picture.height() << "\n255\n";
    for (const platform::Pixel word : picture.pixels()) {
        const platform::Rgb pixel = platform::toRgb(word);
        const char bytes[3] = {static_cast<char>(pixel.r), static_cast<char>(pixel.g),
                               static_cast<char>(pixel.b)};
        file.write(bytes, 3);
    }
    // Buffered bytes may fail only when they are written out, so the flush comes before the
    // stream's state is returned.
    file.flush();
    return static_cast<bool>(file);
}

}  // namespace zanto
