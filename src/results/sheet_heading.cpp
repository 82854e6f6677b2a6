/*
 * Splits a heading into its lines and writes them at the top of a page, whose body is left open
 * for the caller to fill and close.
 */
#include "results/sheet_heading.h"

namespace zanto {

std::vector<std::string> headingLines(std::string_view heading) {
    std::vector<std::string> lines;
    // `at` goes one past the line end found, so after the last line it is size + 1 and the loop
    // stops. CR LF counts as two ends with nothing between them, which the `end > at` test drops.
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
        // Blank lines are already gone, so the first line with text becomes the title even if the
        // heading starts with empty ones.
        out += i == 0 ? "<h1>" + text + "</h1>\n" : "<p class=\"day\">" + text + "</p>\n";
    }
    return out;
}

Markup sheetPageStart(const Markup& title, Markup::Literal style, std::string_view heading,
                      const NameStyle& names) {
    Markup out(
        "<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>");
    out += title + "</title>\n<style>" + style + "</style>\n</head>\n<body>\n<header>\n";
    out += headingMarkup(heading, names);
    out += "<p class=\"day\"><strong>" + title + "</strong></p>\n</header>\n";
    return out;
}

}  // namespace zanto
