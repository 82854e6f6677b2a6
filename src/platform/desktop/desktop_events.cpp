// DesktopWindow: Qt's events of the window's widgets, filtered into the timer's messages.
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <chrono>

#include "platform/desktop/desktop_window_parts.h"
#include "platform/desktop/event_time.h"

namespace zanto::platform::desktop {

std::int64_t inputTime(const QInputEvent& event) {
    // Only X servers are known to stamp events on the program's own steady clock.
    static const bool serverTimesAreSteady = QGuiApplication::platformName() == u"xcb";
    if (!serverTimesAreSteady) {
        return unstamped;
    }
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    return eventSteadyMs(event.timestamp(), now, serverTimesAreSteady);
}

bool DesktopWindow::owns(const QObject* receiver) const {
    if (receiver == top_) {
        return true;
    }
    if (receiver->isWidgetType()) {
        return static_cast<const QWidget*>(receiver)->window() == top_;
    }
    return receiver == top_->windowHandle();
}

bool DesktopWindow::filter(QObject* receiver, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (event == passing_) {
                return false;
            }
            postKey(*static_cast<QKeyEvent*>(event));
            return true;
        case QEvent::KeyRelease: {
            if (event == passing_) {
                return false;
            }
            // Eaten everywhere: a focused button would click on it.
            keyReleased(*static_cast<QKeyEvent*>(event));
            return true;
        }
        case QEvent::MouseButtonRelease:
            // A button clicks on the release, inside Qt's handling of it: the click's time.
            clickTime_ = inputTime(*static_cast<QInputEvent*>(event));
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                input_.post(Message{id_, 0, msg::lButtonUp, 0, 0, clickTime_});
            }
            return false;
        case QEvent::MouseButtonPress: {
            clickTime_ = unstamped;
            // A framed popup has no controls that take the mouse: a left press anywhere in it,
            // on its labels too, is the window's own. Eaten here, so that it is posted once.
            if (!framed(layout_)) {
                return false;
            }
            const auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() == Qt::LeftButton) {
                const QPoint at = client_->mapFromGlobal(press->globalPosition().toPoint());
                input_.post(Message{
                    id_, 0, msg::lButtonDown, 1,
                    static_cast<std::intptr_t>((at.x() & 0xFFFF) | ((at.y() & 0xFFFF) << 16)),
                    inputTime(*press)});
            }
            return true;
        }
        case QEvent::ShortcutOverride:
            // Accepted here, so Qt tries no shortcut: keys act only through the timer's rules.
            event->accept();
            return true;
        case QEvent::Shortcut:
            return true;
        case QEvent::Close:
            if (receiver != top_) {
                return false;
            }
            event->ignore();
            input_.post(Message{id_, 0, msg::sysCommand, scClose, 0});
            return true;
        case QEvent::Show:
            if (receiver == top_) {
                requestPaint();
            }
            return false;
        case QEvent::WindowStateChange:
            if (receiver == top_) {
                const auto* change = static_cast<QWindowStateChangeEvent*>(event);
                if ((change->oldState() & Qt::WindowMinimized) &&
                    !(top_->windowState() & Qt::WindowMinimized)) {
                    requestPaint();
                }
            }
            return false;
        case QEvent::Expose:
            if (receiver == top_->windowHandle() && top_->windowHandle()->isExposed()) {
                requestPaint();
            }
            return false;
        default:
            return false;
    }
}

void DesktopWindow::requestPaint() {
    // The forced repaint of the paint handler itself must not ask for another one.
    if (!repainting_) {
        input_.invalidate(id_);
    }
}

}  // namespace zanto::platform::desktop
