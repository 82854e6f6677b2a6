#pragma once

#include <string>
#include <vector>

namespace zanto::testing {

// Lines of a log box read and replaced from the end (Window::lastLines, Window::replaceLines):
// one table for every backend, texts as the box of capitals holds them (Windows-1252, CR LF).
struct LineReplaceCase {
    const char* what;
    std::string text;
    int fromEnd;
    int count;
    std::string with;
    std::string expected;
};

inline std::vector<LineReplaceCase> lineReplaceCases() {
    return {
        {"a line between others", "A\r\nB\r\nC\r\n", 3, 1, "B 12", "A\r\nB 12\r\nC\r\n"},
        {"the last line, without a line end", "A\r\nB", 1, 1, "B 7", "A\r\nB 7"},
        {"the empty line after the last line end", "A\r\n", 1, 1, "X", "A\r\nX"},
        {"the first two lines", "A\r\nB\r\nC", 3, 2, "X\r\nY", "X\r\nY\r\nC"},
        {"two lines become one", "A\r\nB\r\nC", 2, 2, "Z", "A\r\nZ"},
        {"an empty line filled", "A\r\n\r\nC", 2, 1, "B", "A\r\nB\r\nC"},
        {"a line emptied", "A\r\nB 3\r\nC", 2, 1, "", "A\r\n\r\nC"},
        {"in capitals", "A\r\nB", 1, 1, "stop \xe8 13", "A\r\nSTOP \xc8 13"},
        {"more lines than follow the first: nothing", "A\r\nB", 1, 2, "X", "A\r\nB"},
        {"more lines than the text: nothing", "A\r\nB", 3, 1, "X", "A\r\nB"},
    };
}

struct LastLinesCase {
    const char* what;
    std::string text;
    int count;
    std::string expected;
};

inline std::vector<LastLinesCase> lastLinesCases() {
    return {
        {"the last line", "A\r\nB\r\nC", 1, "C"},
        {"two lines", "A\r\nB\r\nC", 2, "B\r\nC"},
        {"the empty line after the last line end", "A\r\nB\r\n", 1, ""},
        {"and the line before it", "A\r\nB\r\n", 2, "B\r\n"},
        {"more lines than there are", "A\r\nB", 5, "A\r\nB"},
        {"an empty box", "", 1, ""},
    };
}

// Both tables run on an edit control of `window` (a platform::Window, or a backend's own): one
// text for each case that does not hold, none when all hold.
template <typename Window>
std::vector<std::string> lineRangeFaults(Window& window, int control) {
    std::vector<std::string> faults;
    for (const LastLinesCase& row : lastLinesCases()) {
        window.setText(control, row.text);
        if (const std::string read = window.lastLines(control, row.count); read != row.expected) {
            faults.push_back(std::string(row.what) + ": read \"" + read + "\"");
        }
    }
    for (const LineReplaceCase& row : lineReplaceCases()) {
        window.setText(control, row.text);
        window.replaceLines(control, row.fromEnd, row.count, row.with);
        if (const std::string text = window.text(control); text != row.expected) {
            faults.push_back(std::string(row.what) + ": \"" + text + "\"");
        }
    }
    return faults;
}

}  // namespace zanto::testing
