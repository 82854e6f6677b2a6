#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace zanto::platform::desktop {

// Brings changed panels to the screen no more often than the screen refreshes. A panel that
// changes after a quiet spell is painted at once; changes that follow within a refresh wait
// for the next one, where the panel shows whatever it was given last. All panels waiting in
// one window are painted together, in one flush to the screen.
class RefreshPacer final : public QObject {
  public:
    RefreshPacer();

    // The panel has a new picture to show.
    void schedule(QWidget* panel);
    // Paints every waiting panel now, whatever the time since the last flush.
    void flush();

    std::int64_t intervalNs() const { return intervalNs_; }
    std::int64_t flushes() const { return flushes_; }

  private:
    void measureScreen();

    QTimer timer_;
    QElapsedTimer clock_;
    std::int64_t lastFlushNs_ = 0;
    std::int64_t intervalNs_ = 0;
    std::int64_t flushes_ = 0;
    bool flushedOnce_ = false;
    std::vector<QPointer<QWidget>> waiting_;
};

}  // namespace zanto::platform::desktop
