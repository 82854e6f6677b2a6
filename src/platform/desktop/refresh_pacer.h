#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWindow>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/desktop/glib_next_pass.h"
#include "platform/desktop/static_control.h"
#include "platform/desktop/x11_image_sender.h"

namespace zanto::platform::desktop {

// Brings changed panels to the screen no more often than the screen refreshes. A panel that
// changes after a quiet spell is painted at once; changes that follow within a refresh wait
// for the next one, where the loop's next look paints whatever the panel was given last (with
// no loop turning, a few milliseconds later). All panels waiting in one window are painted
// together, in one flush to the screen, each only where it changed.
class RefreshPacer final : public QObject {
  public:
    // Every flush that paints waiting panels is counted in flushCounter; those that went
    // straight to an X11 window also in sendCounter.
    RefreshPacer(std::int64_t& flushCounter, std::int64_t& sendCounter);

    // The panel has a new picture to show, which differs from the last one in `changed`.
    void schedule(StaticControl* panel, const QRect& changed);
    // Paints every waiting panel now, whatever the time since the last flush.
    void flush();
    // Paints the waiting panels when their frame is due already; the loop calls it before it
    // waits, so that they need no wake of their own.
    void flushDue();

    std::int64_t intervalNs() const { return intervalNs_; }

  private:
    void measureScreen();
    void onTimer();
    // Paints the waiting frame if no look of the loop has come by then: at the next pass over
    // Qt's events, or `milliseconds` from now where that cannot be watched.
    void paintUnattendedIn(int milliseconds);
    struct DirectPart {
        StaticControl* panel;
        StaticControl::StorePart inStore;
    };
    // Writes the panels' parts into their window's backing store and sends them to the screen.
    void paintDirectly(const std::vector<DirectPart>& parts);
    // What sends the window's painted parts to the screen without Qt's flush, if anything.
    X11ImageSender* senderFor(QWindow& window);

    QTimer timer_;
    std::unique_ptr<GlibNextPass> nextPass_;
    QElapsedTimer clock_;
    // When the latest frame began: its first change, when that was painted at once, or else its
    // flush.
    std::int64_t frameNs_ = 0;
    bool frameStarted_ = false;  // a frame began at a change and waits for its flush
    std::int64_t dueNs_ = 0;     // the refresh that a waiting frame's timer aims at
    std::int64_t intervalNs_ = 0;
    std::int64_t& flushes_;
    std::int64_t& sends_;
    bool flushedOnce_ = false;
    // A panel and what changed in it since its last frame (empty: nothing waits). Entries
    // stay from frame to frame, so that a running panel costs no new guard each time.
    struct Waiting {
        QPointer<StaticControl> panel;
        QRect changed;
    };
    std::vector<Waiting> waiting_;
    std::vector<DirectPart> direct_;  // parts that go straight into the backing store
    std::vector<QRect> bands_;        // the parts of a frame, kept to spare an allocation each time
    // Where the window system allows, the parts go to the window without Qt's flush; the
    // native window it was made for, or asked about.
    std::unique_ptr<X11ImageSender> sender_;
    WId senderAskedFor_ = 0;
};

}  // namespace zanto::platform::desktop
