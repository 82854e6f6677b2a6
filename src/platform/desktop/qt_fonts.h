#pragma once

#include <QFont>

#include "platform/window_template.h"

namespace zanto::platform::desktop {

// The one mapping of the timer's fonts to Qt's, for every control and window that shows text.
// A positive height is the character cell's height, the height of a line on screen: the pixel
// size is chosen so that a line of the font is exactly that high. A negative height is the
// character's height (the em), as Qt's pixel size is. Faces missing here get their
// metric-compatible stand-ins (Liberation Mono for Courier New, Liberation Sans for Arial and
// MS Sans Serif).
QFont toQFont(const Font& font);

// The dialog font, "MS Sans Serif" 8 point: characters 11 pixels high at 96 dots per inch.
QFont dialogFont();

}  // namespace zanto::platform::desktop
