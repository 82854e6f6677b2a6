#pragma once

#include "platform/colour.h"
#include "platform/window_template.h"

namespace zanto {

constexpr platform::Rgb defaultWindowColour = platform::rgb(120, 179, 155);

// The main window: title panel, ten lane panels, the column of command buttons, the clock
// panel, the log box and the archive list. The order of the controls is their creation and
// stacking order.
platform::WindowTemplate mainWindowLayout(platform::Rgb windowColour, int lanes);

}  // namespace zanto
