/*
 * Paints a push button whose caption Qt never receives: the style draws the button without text,
 * and the caption goes on top. At each paint the caption is split at line breaks, stripMnemonic
 * takes out the markers, and wrapInto adds the resulting pieces to one list, which is drawn as a
 * centred block. Nothing of this layout is kept, so a new caption or size needs just a repaint.
 */
#include "platform/desktop/caption_button.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <vector>

namespace zanto::platform::desktop {

namespace {

struct CaptionLine {
    QString text;
    qsizetype underline = -1;  // index into text, -1 for none
};

// Drops the '&' markers ("&&" is a plain '&') and remembers the first marked letter.
CaptionLine stripMnemonic(const QString& line, bool& marked) {
    CaptionLine out;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A '&' that ends the line has nothing to mark and stays as text.
        if (line[i] == u'&' && i + 1 < line.size()) {
            ++i;
            if (line[i] != u'&' && !marked) {
                // The letter is not appended yet, so the present length is its index: "A&vvia"
                // becomes "Avvia" with underline 1.
                out.underline = out.text.size();
                marked = true;
            }
        }
        out.text.append(line[i]);
    }
    return out;
}

// Greedy wrapping at blanks, as a multi-line button caption wraps.
void wrapInto(const CaptionLine& line, const QFontMetrics& metrics, int width,
              std::vector<CaptionLine>& out) {
    qsizetype start = 0;
    while (start < line.text.size()) {
        qsizetype end = line.text.size();
        // Steps back one blank at a time until the piece fits: if "Via ai posti" is too wide, end
        // goes from 12 to 6 and leaves "Via ai". A single word wider than the button stays whole
        // and sticks out.
        while (metrics.horizontalAdvance(line.text.mid(start, end - start)) > width) {
            const qsizetype blank = line.text.lastIndexOf(u' ', end - 1);
            if (blank <= start) {
                break;
            }
            end = blank;
        }
        CaptionLine piece{line.text.mid(start, end - start), -1};
        // Underline 7 in the whole line becomes 0 in a piece that starts at 7.
        if (line.underline >= start && line.underline < end) {
            piece.underline = line.underline - start;
        }
        out.push_back(piece);
        start = end;
        while (start < line.text.size() && line.text[start] == u' ') {
            ++start;
        }
    }
    // An empty line never enters the loop above, but must still take up its height.
    if (line.text.isEmpty()) {
        out.push_back(line);
    }
}

}  // namespace

CaptionButton::CaptionButton(const QString& caption, QWidget* parent)
    : QPushButton(parent), caption_(caption) {}

void CaptionButton::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void CaptionButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (isDown() || isChecked()) {
        area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    const QFontMetrics metrics(font());
    std::vector<CaptionLine> lines;
    // Shared by all lines, so that one letter at most is underlined in the whole caption.
    bool marked = false;
    for (const QString& line : caption_.split(u'\n')) {
        wrapInto(stripMnemonic(line, marked), metrics, area.width(), lines);
    }

    painter.setPen(palette().color(QPalette::ButtonText));
    const int lineHeight = metrics.height();
    // center() of an even height falls on the upper middle pixel, hence the 1: in a 40-pixel area
    // from 0, two lines of 16 start at 19 + 1 - 16 = 4, with 4 pixels left below.
    int top = area.center().y() + 1 - lineHeight * static_cast<int>(lines.size()) / 2;
    for (const CaptionLine& line : lines) {
        const int width = metrics.horizontalAdvance(line.text);
        const int left = area.center().x() + 1 - width / 2;
        const int baseline = top + metrics.ascent();
        painter.drawText(left, baseline, line.text);
        if (line.underline >= 0) {
            const int x = left + metrics.horizontalAdvance(line.text.left(line.underline));
            const int w = metrics.horizontalAdvance(line.text.at(line.underline));
            const int y = baseline + metrics.underlinePos();
            painter.drawLine(x, y, x + w - 1, y);
        }
        top += lineHeight;
    }
    // The window's focus, active or not: without a window manager to activate it, keys still
    // reach the window, and space still presses this button.
    if (window()->focusWidget() == this) {
        drawFocusMark(painter);
    }
}

void CaptionButton::drawFocusMark(QPainter& painter) {
    // A dotted rectangle inside the frame, one pixel on and one off, in the caption's colour:
    // the operator sees which button space will press.
    QPen pen(palette().color(QPalette::ButtonText), 1, Qt::CustomDashLine);
    pen.setDashPattern({1, 1});
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height; the extra 1
    // keeps the inset equal on all four sides.
    painter.drawRect(
        rect().adjusted(focusMarkInset, focusMarkInset, -focusMarkInset - 1, -focusMarkInset - 1));
}

}  // namespace zanto::platform::desktop
