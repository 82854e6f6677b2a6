#pragma once

#include <QRect>
#include <QRegion>
#include <vector>

namespace zanto::platform::desktop {

// The region that non-overlapping rectangles cover, sorting them from the top down. Rectangles
// one under another (the running lanes' digits) are a region's own form already, a band each,
// and are handed over as they are; any others are united one by one.
QRegion regionOfRects(std::vector<QRect>& rects);

}  // namespace zanto::platform::desktop
