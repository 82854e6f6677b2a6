#pragma once

#include <array>

#include "platform/picture.h"

namespace zanto {

// The off-screen background picture of every display panel, indexed by panel slot. A slot that
// was never built, or whose picture has no pixels, holds nothing.
class PanelBackgrounds {
  public:
    static constexpr int slotCount = 101;

    // Nothing for an empty slot or one outside 0..100.
    platform::Picture* picture(int slot);
    const platform::Picture* picture(int slot) const;
    bool holds(int slot) const { return picture(slot) != nullptr; }

    // Ignored for a slot outside 0..100.
    void store(int slot, platform::Picture picture);

    // Empties every slot; the main window's destruction calls it.
    void releaseAll();

  private:
    static bool valid(int slot) { return slot >= 0 && slot < slotCount; }

    std::array<platform::Picture, slotCount> slots_;
};

}  // namespace zanto
