#include "platform/desktop/static_control.h"

#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWindow>
#include <algorithm>
#include <cstring>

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
        // A single line too long for the control ends in an ellipsis rather than at its edge.
        const QString shown =
            wordWrap_ ? text_ : painter.fontMetrics().elidedText(text_, Qt::ElideRight, width());
        painter.drawText(rect(), static_cast<int>(alignment_) | (wordWrap_ ? Qt::TextWordWrap : 0),
                         shown);
    }
    if (!picture_.empty()) {
        ++paintCounter_;
        const QImage image(reinterpret_cast<const uchar*>(picture_.pixels().data()),
                           picture_.width(), picture_.height(), picture_.bytesPerLine(),
                           QImage::Format_RGB32);
        painter.drawImage(0, 0, image);
    }
}

}  // namespace zanto::platform::desktop
