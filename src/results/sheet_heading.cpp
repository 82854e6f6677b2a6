#include "results/sheet_heading.h"

namespace zanto {

std::vector<std::string> headingLines(std::string_view heading) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at <= heading.size();) {
        std::size_t end = heading.find_first_of("\r\n", at);
        if (end == std::string_view::npos) {
            end = heading.size();
        }
        if (end > at) {
            lines.emplace_back(heading.substr(at, end - at));
        }
        at = end + 1;
    }
    return lines;
}

Markup headingMarkup(std::string_view heading, const NameStyle& names) {
    Markup out;
    const std::vector<std::string> lines = headingLines(heading);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Markup text = htmlText(names.text(lines[i]).utf8());
        out += i == 0 ? "<h1>" + text + "</h1>\n" : "<p class=\"day\">" + text + "</p>\n";
    }
    return out;
}

}  // namespace zanto
