#include "platform/desktop/refresh_pacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace zanto::platform::desktop {

namespace {
constexpr double defaultRefreshHz = 60.0;
constexpr std::int64_t lateToleranceNs = 1'000'000;
}  // namespace

RefreshPacer::RefreshPacer(std::int64_t& flushCounter) : flushes_(flushCounter) {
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

void RefreshPacer::schedule(QWidget* panel, const QRect& changed) {
    const auto waiting = std::find_if(waiting_.begin(), waiting_.end(),
                                      [panel](const Waiting& w) { return w.panel == panel; });
    if (waiting == waiting_.end()) {
        waiting_.push_back(Waiting{panel, changed});
    } else {
        waiting->changed |= changed;
    }
    if (timer_.isActive()) {
        return;
    }
    const std::int64_t now = clock_.nsecsElapsed();
    const std::int64_t sinceFrame = now - frameNs_;
    // A change that comes within a millisecond of the next refresh is painted now: the loop
    // draws on whole milliseconds, and a wake for the rest would cost more than it shows.
    // "Now" is the loop's next look at the input (flushDue), or else the next pass over Qt's
    // events, which both come before any wait: the panels changed in the same turn (ten
    // running times) go to the screen together. The frame counts from
    // this moment, not from the end of its flush, so that the loop's next turn, a refresh
    // later, finds the next frame due.
    if (!flushedOnce_ || sinceFrame >= intervalNs_ - lateToleranceNs) {
        frameNs_ = now;
        frameStarted_ = true;
        flushedOnce_ = true;
        timer_.start(0);
        return;
    }
    // Rounded up: never sooner than one refresh after the last frame.
    const std::int64_t waitNs = intervalNs_ - sinceFrame;
    timer_.start(static_cast<int>((waitNs + 999'999) / 1'000'000));
}

void RefreshPacer::flushDue() {
    if (frameStarted_) {
        flush();
    }
}

void RefreshPacer::flush() {
    timer_.stop();
    if (!frameStarted_) {
        frameNs_ = clock_.nsecsElapsed();
    }
    frameStarted_ = false;
    flushedOnce_ = true;
    std::vector<QWidget*> windows;
    for (const Waiting& waiting : waiting_) {
        QWidget* panel = waiting.panel.data();
        if (panel == nullptr || !panel->isVisible()) {
            continue;
        }
        panel->update(waiting.changed);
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
    if (!windows.empty()) {
        ++flushes_;
    }
}

}  // namespace zanto::platform::desktop
