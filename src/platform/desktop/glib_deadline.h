#pragma once

#include <cstdint>
#include <memory>

namespace zanto::platform::desktop {

// Whether Qt waits for events in GLib's loop (its default context), on the thread asking.
bool qtEventLoopIsGlibs();

// Ends Qt's wait for events at a deadline, where Qt waits in GLib's main loop: a source of the
// loop's own whose deadline is the poll's timeout, and which takes nothing when it passes. A Qt
// timer does the same through a timer event sent to an object, the application's event
// filters and a signal, sixty times a second with lanes running.
class GlibDeadline {
  public:
    // None where Qt's event loop is not GLib's (then a Qt timer serves).
    static std::unique_ptr<GlibDeadline> forQtEventLoop();
    ~GlibDeadline();
    GlibDeadline(const GlibDeadline&) = delete;
    GlibDeadline& operator=(const GlibDeadline&) = delete;

    // The next wait ends `milliseconds` from now at the latest.
    void endWaitIn(std::int64_t milliseconds);
    // No deadline for waits from now on.
    void clear();

    struct Source;  // GLib's source with the deadline

  private:
    explicit GlibDeadline(Source* source);
    Source* source_;
};

}  // namespace zanto::platform::desktop
