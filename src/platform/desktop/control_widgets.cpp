#include "platform/desktop/control_widgets.h"

#include <QBackingStore>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/picture_difference.h"

namespace zanto::platform::desktop {

static_assert(sizeof(Pixel) == 4 && toPixel(Rgb{1, 2, 3}) == 0xFF010203u,
              "a Picture's rows are shown as they are, as Qt's RGB32");

StaticControl::StaticControl(Qt::Alignment alignment, bool wordWrap, std::int64_t& paintCounter,
                             QWidget* parent)
    : QWidget(parent), alignment_(alignment), wordWrap_(wordWrap), paintCounter_(paintCounter) {
    // Every pixel is painted here, so Qt need not paint the window behind it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void StaticControl::setText(const QString& text) {
    if (text != text_) {
        text_ = text;
        update();
    }
}

void StaticControl::setTransparent(bool transparent) {
    transparent_ = transparent;
    setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
    update();
}

QRect StaticControl::setPicture(const Picture& picture, const PictureRect& changed) {
    const PictureUpdate update = updatePicture(picture_, picture, changed);
    if (update.resized) {
        return rect();
    }
    const PictureRect& part = update.changed;
    return QRect(part.x, part.y, part.width, part.height) & rect();
}

StaticControl::StorePart StaticControl::backingStorePart(const QRect& part) const {
    const QWidget* top = window();
    QBackingStore* store = top->backingStore();
    const QWindow* handle = top->windowHandle();
    const QRect inPicture = part & QRect(0, 0, picture_.width(), picture_.height());
    if (store == nullptr || handle == nullptr || !handle->isExposed() || transparent_ ||
        inPicture.isEmpty()) {
        return StorePart{};
    }
    const std::optional<QPoint> inWindow = wholeInWindow(inPicture);
    const auto* image = dynamic_cast<const QImage*>(store->paintDevice());
    if (!inWindow || image == nullptr || image->devicePixelRatio() != 1.0 ||
        (image->format() != QImage::Format_RGB32 &&
         image->format() != QImage::Format_ARGB32_Premultiplied) ||
        !image->rect().contains(QRect(*inWindow, inPicture.size()))) {
        return StorePart{};
    }
    return StorePart{inPicture, *inWindow};
}

void StaticControl::copyToBackingStore(QImage& image, const StorePart& part) {
    // Opaque 0xFFRRGGBB words are both formats' own pixels.
    const auto rowBytes = static_cast<std::size_t>(part.inPicture.width()) * sizeof(Pixel);
    // bits() once: every scanLine() call would ask whether the image must be detached.
    const auto stride = static_cast<std::size_t>(image.bytesPerLine());
    uchar* to = image.bits() + static_cast<std::size_t>(part.inWindow.y()) * stride +
                static_cast<std::size_t>(part.inWindow.x()) * sizeof(Pixel);
    const Pixel* from = picture_.pixels().data() +
                        static_cast<std::size_t>(part.inPicture.y()) * picture_.width() +
                        part.inPicture.x();
    for (int y = 0; y < part.inPicture.height(); ++y, to += stride, from += picture_.width()) {
        std::memcpy(to, from, rowBytes);
    }
    ++paintCounter_;
}

std::optional<QPoint> StaticControl::wholeInWindow(const QRect& part) const {
    // Qt's visible region would leave out only opaque controls above; one that draws just its
    // text over the panel is repainted over it by Qt alone, so any control counts. Walked
    // rectangle by rectangle: no region is built for a frame.
    const auto coveredBy = [](const QObjectList& controls, const QObject* from, const QRect& r) {
        // Children are kept from the bottom of the stack to its top.
        for (auto it = controls.rbegin(); it != controls.rend() && *it != from; ++it) {
            const auto* control = qobject_cast<const QWidget*>(*it);
            if (control != nullptr && !control->isWindow() && control->isVisible() &&
                control->geometry().intersects(r)) {
                return true;
            }
        }
        return false;
    };
    if (coveredBy(children(), nullptr, part)) {
        return std::nullopt;
    }
    QRect area = part;  // in the coordinates of `widget`
    const QWidget* widget = this;
    for (; !widget->isWindow(); widget = widget->parentWidget()) {
        const QWidget* parent = widget->parentWidget();
        if (parent == nullptr || !widget->rect().contains(area)) {
            return std::nullopt;
        }
        area.translate(widget->pos());
        if (coveredBy(parent->children(), widget, area)) {
            return std::nullopt;
        }
    }
    if (!widget->rect().contains(area)) {
        return std::nullopt;
    }
    return area.topLeft();
}

void StaticControl::clearPicture() {
    if (!picture_.empty()) {
        picture_ = Picture{};
        update();
    }
}

void StaticControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Only what the picture leaves uncovered needs the background colour under it: a panel
    // covered by its picture is painted once, not filled first. A transparent label paints only
    // its text.
    const QRect covered(0, 0, picture_.width(), picture_.height());
    if (!transparent_ && !covered.contains(rect())) {
        for (const QRect& part : QRegion(rect()).subtracted(QRegion(covered))) {
            painter.fillRect(part, palette().color(QPalette::Window));
        }
    }
    if (!text_.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), static_cast<int>(alignment_) | (wordWrap_ ? Qt::TextWordWrap : 0),
                         text_);
    }
    if (!picture_.empty()) {
        ++paintCounter_;
        const QImage image(reinterpret_cast<const uchar*>(picture_.pixels().data()),
                           picture_.width(), picture_.height(), picture_.bytesPerLine(),
                           QImage::Format_RGB32);
        painter.drawImage(0, 0, image);
    }
}

namespace {

struct CaptionLine {
    QString text;
    qsizetype underline = -1;  // index into text, -1 for none
};

// Drops the '&' markers ("&&" is a plain '&') and remembers the first marked letter.
CaptionLine stripMnemonic(const QString& line, bool& marked) {
    CaptionLine out;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'&' && i + 1 < line.size()) {
            ++i;
            if (line[i] != u'&' && !marked) {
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
        while (metrics.horizontalAdvance(line.text.mid(start, end - start)) > width) {
            const qsizetype blank = line.text.lastIndexOf(u' ', end - 1);
            if (blank <= start) {
                break;
            }
            end = blank;
        }
        CaptionLine piece{line.text.mid(start, end - start), -1};
        if (line.underline >= start && line.underline < end) {
            piece.underline = line.underline - start;
        }
        out.push_back(piece);
        start = end;
        while (start < line.text.size() && line.text[start] == u' ') {
            ++start;
        }
    }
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
    bool marked = false;
    for (const QString& line : caption_.split(u'\n')) {
        wrapInto(stripMnemonic(line, marked), metrics, area.width(), lines);
    }

    painter.setPen(palette().color(QPalette::ButtonText));
    const int lineHeight = metrics.height();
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
    painter.drawRect(
        rect().adjusted(focusMarkInset, focusMarkInset, -focusMarkInset - 1, -focusMarkInset - 1));
}

}  // namespace zanto::platform::desktop
