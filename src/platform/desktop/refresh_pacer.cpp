#include "platform/desktop/refresh_pacer.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QRegion>
#include <QScreen>
#include <algorithm>
#include <utility>

#include "platform/desktop/glib_next_pass.h"
#include "platform/desktop/region_of_rects.h"

namespace zanto::platform::desktop {

namespace {
constexpr double defaultRefreshHz = 60.0;
constexpr std::int64_t lateToleranceNs = 1'000'000;
// How long a due frame waits for the loop's next look before it is painted anyway (no loop
// turns: Qt's own message box, a hold).
constexpr int unattendedFlushMs = 5;
}  // namespace

RefreshPacer::RefreshPacer(std::int64_t& flushCounter, std::int64_t& sendCounter)
    : flushes_(flushCounter), sends_(sendCounter) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &RefreshPacer::onTimer);
    nextPass_ = GlibNextPass::forQtEventLoop([this] { flushDue(); });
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

void RefreshPacer::schedule(StaticControl* panel, const QRect& changed) {
    const auto waiting = std::find_if(waiting_.begin(), waiting_.end(),
                                      [panel](const Waiting& w) { return w.panel == panel; });
    if (waiting == waiting_.end()) {
        waiting_.push_back(Waiting{panel, changed});
    } else {
        waiting->changed |= changed;
    }
    if (timer_.isActive() || (nextPass_ && nextPass_->armed())) {
        return;  // a frame is on its way already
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
        paintUnattendedIn(0);
        return;
    }
    // Rounded up: never sooner than one refresh after the last frame.
    const std::int64_t waitNs = intervalNs_ - sinceFrame;
    dueNs_ = frameNs_ + intervalNs_;
    timer_.start(static_cast<int>((waitNs + 999'999) / 1'000'000));
}

void RefreshPacer::onTimer() {
    if (frameStarted_) {
        // Nothing looked for the frame since it fell due: it is painted now.
        flush();
        return;
    }
    // The frame is due. The loop's next look paints it, together with what the turn that this
    // wake starts draws (the next running times): painted here, before them, it would leave
    // them a frame of their own, one wake more per refresh from then on. A late timer counts
    // from the refresh it aimed at.
    const std::int64_t now = clock_.nsecsElapsed();
    frameNs_ = now - dueNs_ < intervalNs_ ? dueNs_ : now;
    frameStarted_ = true;
    paintUnattendedIn(unattendedFlushMs);
}

void RefreshPacer::paintUnattendedIn(int milliseconds) {
    // Where the loop is GLib's, its next pass over Qt's events is when: a flag, where a timer
    // would be registered and unregistered every frame. The loop's own look comes first, as it
    // runs before any pass.
    if (nextPass_) {
        nextPass_->arm();
    } else {
        timer_.start(milliseconds);
    }
}

void RefreshPacer::flushDue() {
    if (frameStarted_) {
        flush();
    }
}

void RefreshPacer::flush() {
    timer_.stop();
    if (nextPass_) {
        nextPass_->disarm();
    }
    if (!frameStarted_) {
        frameNs_ = clock_.nsecsElapsed();
    }
    frameStarted_ = false;
    flushedOnce_ = true;
    direct_.clear();
    std::vector<QWidget*> painted;  // windows whose panels Qt paints
    // Panels gone are forgotten; the others keep their entry for the next frame.
    std::erase_if(waiting_, [](const Waiting& w) { return w.panel.isNull(); });
    for (Waiting& waiting : waiting_) {
        StaticControl* panel = waiting.panel.data();
        const QRect changed = std::exchange(waiting.changed, QRect());
        if (changed.isEmpty() || !panel->isVisible()) {
            continue;
        }
        // A panel's picture needs no paint event of Qt's: its pixels go straight into the
        // window's backing store, which is then sent to the screen once for all panels.
        if (const StaticControl::StorePart part = panel->backingStorePart(changed); !part.empty()) {
            direct_.push_back(DirectPart{panel, part});
            continue;
        }
        panel->update(changed);
        QWidget* top = panel->window();
        if (std::find(painted.begin(), painted.end(), top) == painted.end()) {
            painted.push_back(top);
        }
    }
    if (!direct_.empty()) {
        paintDirectly(direct_);
    }
    // Qt would paint the marked panels at its next pass over its events; asking now paints
    // them at the time chosen here, each window's panels together in one flush to the screen.
    for (QWidget* top : painted) {
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(top, &request);
    }
    if (!direct_.empty() || !painted.empty()) {
        ++flushes_;
    }
}

void RefreshPacer::paintDirectly(const std::vector<DirectPart>& parts) {
    // A pacer serves the panels of one window.
    QWidget& top = *parts.front().panel->window();
    X11ImageSender* sender = senderFor(*top.windowHandle());
    bands_.clear();
    for (const DirectPart& part : parts) {
        bands_.push_back(part.inStore.windowRect());
    }
    const QRegion painted = regionOfRects(bands_);
    QBackingStore* store = top.backingStore();
    // Each part is a request of its own, and all of them a write or two to the server. (One
    // rectangle around the changed digits of ten lanes, one under another, would be a request
    // less but twice the pixels, and the X server's work grows with them.)
    store->beginPaint(painted);
    auto* image = static_cast<QImage*>(store->paintDevice());
    for (const DirectPart& part : parts) {
        part.panel->copyToBackingStore(*image, part.inStore);
    }
    store->endPaint();
    if (sender != nullptr) {
        sender->send(*image, painted);
        ++sends_;
    } else {
        store->flush(painted, top.windowHandle());
    }
}

X11ImageSender* RefreshPacer::senderFor(QWindow& window) {
    if (window.winId() != senderAskedFor_) {
        senderAskedFor_ = window.winId();
        sender_ = X11ImageSender::forWindow(window);
    }
    return sender_.get();
}

}  // namespace zanto::platform::desktop
