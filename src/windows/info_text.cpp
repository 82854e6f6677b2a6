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
    if (!readWholeFile(file, bytes).ok) {
        return {};
    }
    return infoText(bytes);
}

}  // namespace zanto
