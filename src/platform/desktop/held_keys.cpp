#include "platform/desktop/held_keys.h"

#include <QKeyEvent>
#include <algorithm>

namespace zanto::platform::desktop {

std::uint32_t keyIdentity(const QKeyEvent& key) {
    // The physical key where the platform names it, so that a change of Shift in between
    // still finds it; Qt's key code otherwise (events made by tests).
    const std::uint32_t scanCode = key.nativeScanCode();
    return scanCode != 0 ? scanCode | 0x80000000u : static_cast<std::uint32_t>(key.key());
}

bool HeldKeys::press(std::uint32_t key) {
    const std::int64_t nowMs = clock_.monotonicMs();
    const auto held =
        std::find_if(down_.begin(), down_.end(), [key](const Down& d) { return d.key == key; });
    if (held == down_.end()) {
        down_.push_back(Down{key, nowMs});
        return false;
    }
    const bool repeat = nowMs - held->lastPressMs <= longestRepeatGapMs;
    held->lastPressMs = nowMs;
    return repeat;
}

bool HeldKeys::release(std::uint32_t key, bool flaggedRepeat) {
    if (flaggedRepeat && releasesMayBeRepeats_) {
        return false;
    }
    std::erase_if(down_, [key](const Down& d) { return d.key == key; });
    return true;
}

}  // namespace zanto::platform::desktop
