/*
 * Checks how Picture stores colours and how its drawing is cut at the edges. Colours are written
 * with setPixel and read back both as raw words and through pixel(), so the two directions of the
 * conversion must agree.
 */
#include "platform/picture.h"

#include <gtest/gtest.h>

namespace zanto::platform {
namespace {

// A picture's memory is what the screen takes: rows of 32-bit words 0xFFRRGGBB, no padding.
TEST(Picture, KeepsPixelsInTheScreensOwnForm) {
    struct Case {
        Rgb colour;
        Pixel word;
    };
    // Channels outside 0 to 255 are clamped, not wrapped: rgb(-5, 300, 1) becomes 0, 255, 1, which
    // is 0xFF00FF01.
    const Case cases[] = {
        {rgb(0, 0, 0), 0xFF000000u},    {rgb(255, 255, 255), 0xFFFFFFFFu},
        {rgb(20, 50, 20), 0xFF143214u}, {rgb(102, 162, 102), 0xFF66A266u},
        {rgb(-5, 300, 1), 0xFF00FF01u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word);
        Picture picture(3, 2);
        picture.setPixel(2, 1, c.colour);
        // Rows follow each other without gaps, so (2, 1) in a picture 3 wide is word 1 * 3 + 2 =
        // 5.
        EXPECT_EQ(picture.pixels()[5], c.word);
        EXPECT_EQ(picture.pixel(2, 1), c.colour);
        EXPECT_EQ(toRgb(toPixel(c.colour)), c.colour);
    }
    EXPECT_EQ(Picture(7, 3).bytesPerLine(), 28);
}

TEST(Picture, FillsAndCopiesClippedToBothPictures) {
    Picture target(4, 3, rgb(1, 1, 1));
    // Columns -2 to 1 and rows 2 to 6 are asked for; only columns 0 and 1 of row 2 lie inside.
    target.fillRect(-2, 2, 4, 5, rgb(9, 9, 9));
    EXPECT_EQ(target.pixel(0, 2), rgb(9, 9, 9));
    EXPECT_EQ(target.pixel(1, 2), rgb(9, 9, 9));
    EXPECT_EQ(target.pixel(2, 2), rgb(1, 1, 1));
    EXPECT_EQ(target.pixel(1, 1), rgb(1, 1, 1));

    const Picture source(2, 5, rgb(7, 7, 7));
    // Of the 10 by 10 asked for, the source has 2 columns and the target 3 rows, so 2 by 3 pixels
    // are copied.
    target.copyTopLeft(source, 10, 10);
    EXPECT_EQ(target.width(), 4);
    EXPECT_EQ(target.pixel(1, 2), rgb(7, 7, 7));
    EXPECT_EQ(target.pixel(2, 0), rgb(1, 1, 1));
}

}  // namespace
}  // namespace zanto::platform
