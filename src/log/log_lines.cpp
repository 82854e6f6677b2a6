/*
 * Cuts text at each CR LF and joins it again; a cut then a join gives back the same text.
 */
#include "log/log_lines.h"

namespace zanto {

std::vector<std::string> logLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string_view::npos) {
            // Added even when empty: "A\r\n" gives "A" and "", and empty text gives one empty
            // line.
            lines.emplace_back(text.substr(at));
            return lines;
        }
        lines.emplace_back(text.substr(at, end - at));
        at = end + 2;
    }
}

std::string joinLogLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Between lines only: a CR LF after the last would read back as one more line.
        if (i > 0) {
            text += "\r\n";
        }
        text += lines[i];
    }
    return text;
}

}  // namespace zanto
