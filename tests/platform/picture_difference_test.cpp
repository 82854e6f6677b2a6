#include "platform/picture_difference.h"

#include <gtest/gtest.h>

#include <vector>

namespace zanto::platform {
namespace {

struct Spot {
    int x;
    int y;
};

// The changed part is the tightest rectangle around the differing pixels. Wider than the
// 16-pixel steps in which rows are compared, so that block and pixel comparisons both count.
TEST(PictureDifference, FindsTheTightestRectangleAroundTheDifferences) {
    const Picture before(40, 6, rgb(10, 10, 10));
    struct Case {
        const char* what;
        std::vector<Spot> spots;
        PictureRect expected;
    };
    const Case cases[] = {
        {"nothing differs", {}, {}},
        {"one pixel", {{17, 3}}, {17, 3, 1, 1}},
        {"the corners", {{0, 0}, {39, 5}}, {0, 0, 40, 6}},
        {"two spots apart", {{33, 1}, {2, 4}}, {2, 1, 32, 4}},
        {"one block's edges, rows apart", {{16, 0}, {31, 5}}, {16, 0, 16, 6}},
        {"the last pixel only", {{39, 5}}, {39, 5, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture after = before;
        for (const Spot& spot : c.spots) {
            after.setPixel(spot.x, spot.y, rgb(200, 0, 0));
        }
        EXPECT_EQ(changedPart(before, after), c.expected);
    }
}

TEST(PictureDifference, UpdatingTakesTheChangedPartOrANewSizeWhole) {
    Picture shown(20, 4, rgb(1, 1, 1));
    Picture next = shown;
    next.setPixel(3, 1, rgb(2, 2, 2));
    next.setPixel(15, 2, rgb(3, 3, 3));

    const auto expect = [](PictureUpdate update, PictureRect changed, bool resized) {
        EXPECT_EQ(update.changed, changed);
        EXPECT_EQ(update.resized, resized);
    };
    // A named part is taken as it is, and only it, as a screen showing it would; one reaching
    // beyond the picture is cut at its edges.
    expect(updatePicture(shown, next, PictureRect{-5, 0, 15, 9}), PictureRect{0, 0, 10, 4}, false);
    EXPECT_EQ(shown.pixel(3, 1), rgb(2, 2, 2));
    EXPECT_EQ(shown.pixel(15, 2), rgb(1, 1, 1));
    // The whole picture may have changed anywhere: only what differs is taken.
    expect(updatePicture(shown, next, next.whole()), PictureRect{15, 2, 1, 1}, false);
    EXPECT_EQ(shown, next);
    expect(updatePicture(shown, next, next.whole()), PictureRect{}, false);

    const Picture wider(30, 4, rgb(5, 5, 5));
    expect(updatePicture(shown, wider, PictureRect{}), wider.whole(), true);
    EXPECT_EQ(shown, wider);
    Picture none;
    expect(updatePicture(none, next, PictureRect{}), next.whole(), true);
    EXPECT_EQ(none, next);
    // A picture that goes leaves its panel blank: that changes it whole; none after none, nothing.
    expect(updatePicture(none, Picture{}, next.whole()), PictureRect{}, true);
    EXPECT_TRUE(none.empty());
    expect(updatePicture(none, Picture{}, PictureRect{}), PictureRect{}, false);
}

TEST(PictureDifference, UnitesRectangles) {
    const PictureRect a{2, 3, 4, 5};
    EXPECT_EQ(a.united(PictureRect{}), a);
    EXPECT_EQ(PictureRect{}.united(a), a);
    EXPECT_EQ(a.united(PictureRect{10, 0, 1, 1}), (PictureRect{2, 0, 9, 8}));
}

}  // namespace
}  // namespace zanto::platform
