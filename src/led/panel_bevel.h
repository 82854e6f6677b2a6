#pragma once

#include "platform/colour.h"
#include "platform/picture.h"

namespace zanto {

// Bevel colour of line b (0 to r) of a bevel r pixels wide: light yellow at b = 0, black at r.
platform::Rgb bevelColour(int line, int bevelWidth);

// Shading colour of step k (0 to 6): dark green next to the frame up to the screen colour at 6.
platform::Rgb shadingColour(int step);

// Paints the bevelled frame, the shading and the screen over the whole picture. Bands are painted
// in a fixed order and later ones overwrite earlier ones, which splits the frame's corners along
// their diagonals. A bevel width below 1 gives no frame.
void paintPanelBackground(platform::Picture& picture, int bevelWidth);

}  // namespace zanto
