// FakeWindow: the edit control, its lines from the end, its displayed lines and its scrolling.
#include "platform/fake/fake_window.h"

#include <algorithm>

#include "platform/text_lines.h"
#include "platform/windows1252.h"

namespace zanto::platform::fake {

void FakeWindow::appendText(int control, std::string_view text) {
    ControlState& s = state(control);
    s.text += isUppercaseEdit(control) ? toUpper1252(text) : std::string(text);
}

std::string FakeWindow::lastLines(int control, int count) const {
    const ControlState* s = find(control);
    if (!s) {
        return {};
    }
    const std::size_t first = lineStartFromEnd(std::string_view(s->text), count);
    // npos means no start was found, so the whole text is returned; passing npos to substr would
    // throw.
    return first == std::string::npos ? s->text : s->text.substr(first);
}

// The lines are first resolved to a character span counted from the end; a span that is not valid
// leaves the text as it was.
void FakeWindow::replaceLines(int control, int fromEnd, int count, std::string_view text) {
    ControlState& s = state(control);
    const LineSpan span = linesFromEnd(std::string_view(s.text), fromEnd, count);
    if (span.valid()) {
        s.text.replace(span.first, span.last - span.first,
                       isUppercaseEdit(control) ? toUpper1252(text) : std::string(text));
    }
}

// Splits the text at each \r\n and wraps every piece at editColumns. A trailing \r\n adds an empty
// last line; a control without state has 0 lines.
int FakeWindow::lineCount(int control) const {
    const ControlState* s = find(control);
    if (!s) {
        return 0;
    }
    int lines = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = s->text.find("\r\n", start);
        const std::size_t length = (end == std::string::npos ? s->text.size() : end) - start;
        // Rounds up: 40 characters give (40 + 39) / 40 = 1 line and 41 give 2. An empty piece
        // would give 0, so max counts it as 1.
        lines += std::max<int>(1, static_cast<int>((length + editColumns - 1) / editColumns));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 2;
    }
}

int FakeWindow::firstVisibleLine(int control) const {
    const ControlState* s = find(control);
    return s ? s->firstVisible : 0;
}

void FakeWindow::scrollLines(int control, int lines) {
    ControlState& s = state(control);
    // Stops at the first and last displayed line: with 3 lines and firstVisible 1, a scroll of 5
    // ends at 2 and one of -5 at 0.
    s.firstVisible = std::clamp(s.firstVisible + lines, 0, std::max(lineCount(control) - 1, 0));
}

void FakeWindow::setReadOnly(int control, bool readOnly) {
    state(control).readOnly = readOnly;
}

bool FakeWindow::readOnly(int control) const {
    const ControlState* s = find(control);
    return s && s->readOnly;
}

}  // namespace zanto::platform::fake
