#include "results/sheet_heading.h"

#include "platform/windows1252.h"
#include "results/results_sheet.h"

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

std::string headingHtml(std::string_view heading) {
    std::string out;
    const std::vector<std::string> lines = headingLines(heading);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string text = htmlText(platform::utf8From1252(lines[i]));
        out += i == 0 ? "<h1>" + text + "</h1>\n" : "<p class=\"day\">" + text + "</p>\n";
    }
    return out;
}

std::string sheetDayText(const std::string& date) {
    if (date.size() != 10) {
        return date;
    }
    return date.substr(8, 2) + "/" + date.substr(5, 2) + "/" + date.substr(0, 4);
}

}  // namespace zanto
