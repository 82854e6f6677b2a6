#include "platform/desktop/refresh_pacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace zanto::platform::desktop {

namespace {
constexpr double defaultRefreshHz = 60.0;
}  // namespace

RefreshPacer::RefreshPacer() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &RefreshPacer::flush);
    clock_.start();
    measureScreen();
}

void RefreshPacer::measureScreen() {
    double hz = defaultRefreshHz;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        if (screen->refreshRate() >= 1.0) {
            hz = screen->refreshRate();
        }
    }
    intervalNs_ = static_cast<std::int64_t>(1e9 / hz);
}

void RefreshPacer::schedule(QWidget* panel) {
    if (std::find(waiting_.begin(), waiting_.end(), panel) == waiting_.end()) {
        waiting_.emplace_back(panel);
    }
    if (timer_.isActive()) {
        return;
    }
    const std::int64_t sinceFlush = clock_.nsecsElapsed() - lastFlushNs_;
    if (!flushedOnce_ || sinceFlush >= intervalNs_) {
        flush();
        return;
    }
    // Rounded up: never sooner than one refresh after the last flush.
    const std::int64_t waitNs = intervalNs_ - sinceFlush;
    timer_.start(static_cast<int>((waitNs + 999'999) / 1'000'000));
}

void RefreshPacer::flush() {
    timer_.stop();
    std::vector<QWidget*> windows;
    for (const QPointer<QWidget>& panel : waiting_) {
        if (panel.isNull() || !panel->isVisible()) {
            continue;
        }
        panel->update();
        if (std::find(windows.begin(), windows.end(), panel->window()) == windows.end()) {
            windows.push_back(panel->window());
        }
    }
    waiting_.clear();
    // Qt would paint the marked panels at its next pass over its events; asking now paints
    // them at the time chosen here, each window's panels together in one flush to the screen.
    for (QWidget* top : windows) {
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(top, &request);
    }
    lastFlushNs_ = clock_.nsecsElapsed();
    flushedOnce_ = true;
    ++flushes_;
}

}  // namespace zanto::platform::desktop
