#include "platform/desktop/region_of_rects.h"

#include <algorithm>

namespace zanto::platform::desktop {

QRegion regionOfRects(std::vector<QRect>& rects) {
    std::erase_if(rects, [](const QRect& r) { return r.isEmpty(); });
    std::sort(rects.begin(), rects.end(),
              [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    // setRects takes bands as they are: each must lie wholly below the one before.
    const bool stacked =
        std::adjacent_find(rects.begin(), rects.end(), [](const QRect& above, const QRect& below) {
            return below.top() <= above.bottom();
        }) == rects.end();
    QRegion region;
    if (stacked) {
        region.setRects(rects.data(), static_cast<int>(rects.size()));
    } else {
        for (const QRect& rect : rects) {
            region += rect;
        }
    }
    return region;
}

}  // namespace zanto::platform::desktop
