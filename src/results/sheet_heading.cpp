#include "results/sheet_heading.h"

#include "platform/windows1252.h"
#include "results/results_sheet.h"

namespace zanto {

std::string headingHtml(std::string_view heading) {
    std::string out;
    std::size_t lineNumber = 0;
    for (std::size_t at = 0; at <= heading.size();) {
        std::size_t end = heading.find_first_of("\r\n", at);
        if (end == std::string_view::npos) {
            end = heading.size();
        }
        const std::string_view line = heading.substr(at, end - at);
        if (!line.empty()) {
            const std::string text = htmlText(platform::utf8From1252(line));
            out += lineNumber++ == 0 ? "<h1>" + text + "</h1>\n"
                                     : "<p class=\"day\">" + text + "</p>\n";
        }
        at = end + 1;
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
