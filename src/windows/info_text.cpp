/*
 * Makes the information window's text: readInfoText gathers the file's bytes up to a limit, and
 * infoText sets its lines one under the other.
 */
#include "windows/info_text.h"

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

std::string readInfoText(const std::filesystem::path& file) {
    std::string bytes;
    bool fromStart = true;
    const FileResult read = readFile(
        file,
        [&bytes](std::string_view piece) {
            // The piece is cut to the room left, so `bytes` cannot pass the limit.
            bytes.append(piece.substr(0, infoTextLimit - bytes.size()));
            return bytes.size() < infoTextLimit;
        },
        fromStart);
    if (!read.ok) {
        return {};
    }
    return infoText(bytes);
}

}  // namespace zanto
