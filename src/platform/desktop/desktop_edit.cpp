// DesktopWindow: the edit control (the log box): text added, lines near the end read and
// replaced, rows and scrolling.
#include <QScrollBar>

#include "platform/desktop/desktop_window_parts.h"
#include "platform/desktop/text_1252.h"
#include "platform/windows1252.h"

namespace zanto::platform::desktop {

// Text for a control that is missing or is no edit is dropped without a sign. Capitals are made on
// the Windows-1252 bytes, before the conversion to Qt's string; replaceLines does the same, so
// both ways in store an uppercase box alike.
void DesktopWindow::appendText(int control, std::string_view text) {
    Control* c = find(control);
    if (c == nullptr || c->edit == nullptr) {
        return;
    }
    const bool upper = (c->layout->style & style::esUppercase) != 0;
    c->edit->appendText(toQString(upper ? toUpper1252(text) : std::string(text)));
}

// Counts paragraphs, as replaceLines does, and gives Windows-1252 back; an uppercase box returns
// the capitals it stored, not the text as it was passed in.
std::string DesktopWindow::lastLines(int control, int count) const {
    const Control* c = find(control);
    return (c && c->edit) ? fromQString(c->edit->lastParagraphs(count)) : std::string{};
}

void DesktopWindow::replaceLines(int control, int fromEnd, int count, std::string_view text) {
    Control* c = find(control);
    if (c == nullptr || c->edit == nullptr) {
        return;
    }
    const bool upper = (c->layout->style & style::esUppercase) != 0;
    c->edit->replaceParagraphs(fromEnd, count,
                               toQString(upper ? toUpper1252(text) : std::string(text)));
}

// Counts displayed rows, not the paragraphs of lastLines and replaceLines, so the two counts must
// not be mixed.
int DesktopWindow::lineCount(int control) const {
    const Control* c = find(control);
    if (c == nullptr || c->edit == nullptr) {
        return 0;
    }
    return c->edit->displayedRows();
}

int DesktopWindow::firstVisibleLine(int control) const {
    const Control* c = find(control);
    return (c && c->edit) ? c->edit->verticalScrollBar()->value() : 0;
}

void DesktopWindow::scrollLines(int control, int lines) {
    Control* c = find(control);
    if (c == nullptr || c->edit == nullptr) {
        return;
    }
    // The scroll range follows the rows laid out.
    c->edit->displayedRows();
    QScrollBar* bar = c->edit->verticalScrollBar();
    // Negative lines scroll up. Qt clamps the value to the bar's range: at 10 of at most 12, a
    // step of 5 ends at 12.
    bar->setValue(bar->value() + lines);
}

void DesktopWindow::setReadOnly(int control, bool readOnly) {
    if (Control* c = find(control); c && c->edit) {
        c->edit->setReadOnly(readOnly);
    }
}

}  // namespace zanto::platform::desktop
