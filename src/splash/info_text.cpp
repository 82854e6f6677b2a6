/*
 * Turns an information file into label text and works out how much of it fits over a picture:
 * bytes to limit the reading, rows to cut the text afterwards.
 */
#include "splash/info_text.h"

#include <algorithm>

#include "log/archive_file.h"
#include "log/archive_lines.h"

namespace zanto {

std::string infoText(std::string_view bytes) {
    std::string text;
    for (const std::string& line : archiveLines(bytes)) {
        text += "\r\n";
        text += line;
    }
    return text;
}

std::size_t infoTextBytesFor(std::optional<platform::PixelSize> picture) {
    // The label starts 15 x 10 dialog units in; 6 x 12 pixels is smaller than any character
    // of its 14-pixel font.
    constexpr int left = 22;
    constexpr int top = 16;
    constexpr int narrowest = 6;
    constexpr int lowest = 12;
    // Also keeps the differences below positive before they become unsigned.
    if (!picture || picture->width <= left || picture->height <= top) {
        return 0;
    }
    const auto columns = static_cast<std::size_t>((picture->width - left) / narrowest + 1);
    const auto rows = static_cast<std::size_t>((picture->height - top) / lowest + 1);
    // 640 x 480 gives 618 / 6 + 1 = 104 columns and 464 / 12 + 1 = 39 rows, so 39 * 106 = 4134
    // bytes; the 2 is for CR LF.
    return std::min(rows * (columns + 2), infoTextLimit);
}

std::size_t infoTextRowsFor(std::optional<platform::PixelSize> picture) {
    // The label starts 10 dialog units (16 pixels) down; the font's lines are 14 pixels apart.
    constexpr int top = 16;
    constexpr int lineHeight = 14;
    if (!picture || picture->height <= top) {
        return 0;
    }
    // 480 pixels give 464 / 14 = 33 rows; a partly visible one is not counted.
    return static_cast<std::size_t>((picture->height - top) / lineHeight);
}

std::string firstInfoRows(std::string text, std::size_t rows) {
    std::size_t at = 0;
    // Looks for one CR LF more than the rows kept, since the next row's start is the cut: one row
    // of "\r\nA\r\nB" is cut at 3.
    for (std::size_t row = 0; row <= rows; ++row) {
        at = text.find("\r\n", at);
        if (at == std::string::npos) {
            return text;
        }
        if (row < rows) {
            at += 2;
        }
    }
    text.resize(at);
    return text;
}

std::string readInfoText(const std::filesystem::path& file, std::size_t limit) {
    std::string bytes;
    if (limit == 0) {
        return {};
    }
    bool fromStart = true;
    const FileResult read = readFile(
        file,
        [&bytes, limit](std::string_view piece) {
            bytes.append(piece.substr(0, limit - bytes.size()));
            return bytes.size() < limit;
        },
        fromStart);
    if (!read.ok) {
        return {};
    }
    return infoText(bytes);
}

}  // namespace zanto
