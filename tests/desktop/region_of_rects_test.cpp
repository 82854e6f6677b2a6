#include "platform/desktop/region_of_rects.h"

#include <gtest/gtest.h>

#include <vector>

namespace zanto::platform::desktop {
namespace {

// Whatever the rectangles' order and layout, the region covers exactly them, and Qt's own
// region work (here: subtraction both ways) treats it as the region united one by one.
TEST(RegionOfRects, CoversTheRectanglesAsUnitingThemDoes) {
    struct Case {
        const char* what;
        std::vector<QRect> rects;
    };
    const Case cases[] = {
        {"none", {}},
        {"one", {{5, 5, 10, 10}}},
        {"one under another, out of order",
         {{10, 40, 12, 6}, {10, 10, 12, 6}, {30, 25, 4, 9}, {0, 0, 1, 1}}},
        {"touching from above", {{10, 10, 8, 5}, {10, 15, 8, 5}, {12, 20, 3, 2}}},
        {"side by side in one band", {{0, 0, 5, 5}, {10, 0, 5, 5}}},
        {"side by side, overlapping bands", {{0, 0, 5, 8}, {10, 4, 5, 8}, {20, 2, 3, 3}}},
        {"an empty one among them", {{0, 0, 5, 5}, {}, {0, 10, 5, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<QRect> rects = c.rects;
        const QRegion region = regionOfRects(rects);
        QRegion united;
        for (const QRect& rect : c.rects) {
            united += rect;
        }
        EXPECT_TRUE(region.subtracted(united).isEmpty());
        EXPECT_TRUE(united.subtracted(region).isEmpty());
        EXPECT_EQ(region.boundingRect(), united.boundingRect());
        for (int y = -1; y < 50; ++y) {
            for (int x = -1; x < 40; ++x) {
                ASSERT_EQ(region.contains(QPoint(x, y)), united.contains(QPoint(x, y)))
                    << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace zanto::platform::desktop
