/*
 * Looks up, fills and empties the panels' background slots. Both lookups check the number before
 * indexing, so one out of range yields null just as an empty slot does.
 */
#include "led/panel_backgrounds.h"

#include <utility>

namespace zanto {

platform::Picture* PanelBackgrounds::picture(int slot) {
    if (!valid(slot) || slots_[static_cast<std::size_t>(slot)].empty()) {
        return nullptr;
    }
    return &slots_[static_cast<std::size_t>(slot)];
}

const platform::Picture* PanelBackgrounds::picture(int slot) const {
    if (!valid(slot) || slots_[static_cast<std::size_t>(slot)].empty()) {
        return nullptr;
    }
    return &slots_[static_cast<std::size_t>(slot)];
}

void PanelBackgrounds::store(int slot, platform::Picture picture) {
    if (valid(slot)) {
        slots_[static_cast<std::size_t>(slot)] = std::move(picture);
    }
}

void PanelBackgrounds::releaseAll() {
    for (auto& picture : slots_) {
        // An empty picture makes later lookups return null, exactly as for a slot never built.
        picture = platform::Picture{};
    }
}

}  // namespace zanto
