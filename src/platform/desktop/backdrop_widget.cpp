/*
 * Paints a window's background colour and, when there is one, a picture over it.
 */
#include "platform/desktop/backdrop_widget.h"

#include <QPainter>

namespace zanto::platform::desktop {

BackdropWidget::BackdropWidget(QImage picture, QWidget* parent)
    : QWidget(parent), picture_(std::move(picture)) {
    // Holds only because paintEvent fills the whole widget, also where the picture does not reach.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void BackdropWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (!picture_.isNull()) {
        painter.drawImage(0, 0, picture_);
    }
}

}  // namespace zanto::platform::desktop
