#pragma once

#include <cstdint>
#include <vector>

#include "platform/native/clock.h"

class QKeyEvent;

namespace zanto::platform::desktop {

// What a HeldKeys record knows a key by.
std::uint32_t keyIdentity(const QKeyEvent& key);

// Which keys are down, from the presses and releases the program sees. A press of a key that is
// already down is an auto-repeat; every other press is the operator's, however close it follows
// the previous one. Qt's own repeat flag cannot be trusted for that on X11: it calls a release
// and a press that carry the same millisecond a repeat, and fast presses do.
class HeldKeys {
  public:
    // releasesMayBeRepeats: the platform makes a held key repeat as release and press pairs
    // (Wayland, X11 without detectable auto-repeat), and a release flagged as a repeat is part
    // of one, so the key stays down.
    // clock: the backend's, whose monotonic milliseconds time the presses.
    HeldKeys(const Clock& clock, bool releasesMayBeRepeats)
        : clock_(clock), releasesMayBeRepeats_(releasesMayBeRepeats) {}

    // A held key repeats well within this; a key "down" for longer without a press is one whose
    // release went to no window of the program (a message box that closed on the press).
    static constexpr std::int64_t longestRepeatGapMs = 1200;

    // True when the key was already down and this is one of its repeats.
    bool press(std::uint32_t key);
    // True when the key is let go; false for the release half of a repeat.
    bool release(std::uint32_t key, bool flaggedRepeat);
    bool releasesMayBeRepeats() const { return releasesMayBeRepeats_; }

  private:
    const Clock& clock_;
    bool releasesMayBeRepeats_;
    struct Down {
        std::uint32_t key;
        std::int64_t lastPressMs;
    };
    std::vector<Down> down_;  // a handful at most
};

// Asks the platform to report a held key as presses alone, without releases in between
// (X11's detectable auto-repeat). True when it does so from now on; false on other platforms.
bool askForRepeatsWithoutReleases();

}  // namespace zanto::platform::desktop
