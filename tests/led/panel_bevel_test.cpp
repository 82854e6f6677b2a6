/*
 * Follows a panel from its dialog size to its stored background: panelPictureSize gives the
 * pixels, paintPanelBackground fills a picture of that size with the bevel and shading colours,
 * and PanelBackgrounds keeps pictures by slot number. Going inward from the left or the top there
 * is a bevel of the given width, then six shading steps, then the flat screen colour. The right
 * and bottom sides have the bevel alone, with its steps reversed. Sizes and colours round halves
 * to the even value, which decides several of the numbers expected here.
 */
#include "led/panel_bevel.h"

#include <gtest/gtest.h>

#include "led/panel_backgrounds.h"
#include "led/panel_size.h"

namespace zanto {
namespace {

using platform::Picture;
using platform::Rgb;
using platform::rgb;

// No colour of a panel; whatever keeps it was never painted.
constexpr Rgb sentinel = rgb(1, 2, 3);

Picture paintedPanel(platform::DialogSize size, int bevelWidth) {
    const PictureSize pixels = panelPictureSize(size);
    Picture picture(pixels.width, pixels.height, sentinel);
    paintPanelBackground(picture, bevelWidth);
    return picture;
}

// Black is ruled out because bevelColour gives it when b equals the width, while a frame stops one
// step earlier. The pixels are counted first, so a badly painted picture gives two messages and
// not thousands.
void expectEveryPixelPaintedAndNoneBlack(const Picture& picture) {
    int unpainted = 0;
    int black = 0;
    for (const platform::Pixel word : picture.pixels()) {
        const Rgb pixel = platform::toRgb(word);
        unpainted += pixel == sentinel ? 1 : 0;
        black += pixel == Rgb{} ? 1 : 0;
    }
    EXPECT_EQ(unpainted, 0);
    EXPECT_EQ(black, 0);
}

TEST(PanelPictureSize, DialogUnitsScaleByOneAndAHalfAndThirteenEighthsRoundedToEven) {
    struct Case {
        platform::DialogSize dialog;
        PictureSize pixels;
    };
    // Widths are multiplied by 3 / 2 and heights by 13 / 8, so the lane's height of 28 gives 45.5
    // and rounds to 46.
    const Case cases[] = {
        {{138, 28}, {207, 46}},  // lane
        {{238, 28}, {357, 46}},  // clock
        {{450, 12}, {675, 20}},  // title: 19.5 rounds to 20
        {{3, 4}, {4, 6}},        // 4.5 and 6.5 go down to the even value
        {{5, 2}, {8, 3}},        // 7.5 goes up to 8, 3.25 down to 3
        {{0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dialog.width << " x " << c.dialog.height);
        EXPECT_EQ(panelPictureSize(c.dialog), c.pixels);
    }
}

TEST(PanelColours, BevelAndShadingRoundHalvesToEven) {
    // Red and green are 255 less the rounded 255 * b / width; blue lies 100 below them but stops
    // at 0. Step 3 of 5 gives 255 - 153 = 102, 102 and 2, and step 4 gives 51, 51 and 0.
    const Rgb bevel5[] = {rgb(255, 255, 155), rgb(204, 204, 104), rgb(153, 153, 53),
                          rgb(102, 102, 2),   rgb(51, 51, 0),     rgb(0, 0, 0)};
    for (int b = 0; b <= 5; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(bevelColour(b, 5), bevel5[b]);
    }
    EXPECT_EQ(bevelColour(0, 1), rgb(255, 255, 155));
    EXPECT_EQ(bevelColour(1, 1), rgb(0, 0, 0));
    // 255 * 1 / 2 = 127.5 goes to 128.
    EXPECT_EQ(bevelColour(1, 2), rgb(127, 127, 27));

    // Red and blue are 135 * k / 6 rounded, and green is 45 more. Step 1 gives 22.5 and goes down
    // to 22, step 3 gives 67.5 and goes up to 68. Step 6 is the screen colour.
    const Rgb shading[] = {rgb(0, 45, 0),     rgb(22, 67, 22),  rgb(45, 90, 45),
                           rgb(68, 113, 68),  rgb(90, 135, 90), rgb(112, 157, 112),
                           rgb(135, 180, 135)};
    for (int k = 0; k <= 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(shadingColour(k), shading[k]);
    }
}

TEST(PanelBackground, LanePanelPixels) {
    const Picture picture = paintedPanel({138, 28}, 5);
    ASSERT_EQ(picture.width(), 207);
    ASSERT_EQ(picture.height(), 46);

    const Rgb light = rgb(255, 255, 155);
    const Rgb darkBevel = rgb(51, 51, 0);
    const Rgb screen = rgb(135, 180, 135);
    struct Case {
        int x;
        int y;
        Rgb colour;
    };
    // The distance from the nearer of the left and top edges picks the colour: (8, 12) is 8 pixels
    // in, 5 of them bevel, which makes shading step 3, and the screen begins at 5 + 6 = 11. The
    // right bevel covers columns 202 to 206 and the bottom one rows 41 to 45, light inside and
    // dark outside. At (206, 0) and (0, 45), where two sides meet, the top or left colour wins.
    const Case cases[] = {
        {0, 0, light},
        {0, 45, light},
        {4, 4, darkBevel},
        {5, 5, rgb(0, 45, 0)},
        {4, 5, darkBevel},
        {5, 4, darkBevel},
        {12, 8, rgb(68, 113, 68)},
        {8, 12, rgb(68, 113, 68)},
        {11, 11, screen},
        {103, 23, screen},
        {206, 0, light},
        {206, 1, darkBevel},
        {206, 45, darkBevel},
        {202, 40, light},
        {201, 40, screen},
        {100, 41, light},
        {100, 45, darkBevel},
        // the corners split along their diagonals
        {1, 0, light},
        {0, 1, light},
        {1, 1, rgb(204, 204, 104)},
        {5, 6, rgb(0, 45, 0)},
        {6, 5, rgb(0, 45, 0)},
        {6, 6, rgb(22, 67, 22)},
        {201, 5, rgb(0, 45, 0)},
        {5, 40, rgb(0, 45, 0)},
        {201, 40, screen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(picture.pixel(c.x, c.y), c.colour);
    }
    expectEveryPixelPaintedAndNoneBlack(picture);
}

TEST(PanelBackground, TitlePanelHasAOnePixelFrame) {
    const Picture picture = paintedPanel({450, 12}, 1);
    ASSERT_EQ(picture.width(), 675);
    ASSERT_EQ(picture.height(), 20);

    // A bevel of width 1 has step 0 alone, which is light in whichever direction the steps run, so
    // the four sides look alike.
    const Rgb light = rgb(255, 255, 155);
    for (int x = 0; x < picture.width(); ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(picture.pixel(x, 0), light);
        EXPECT_EQ(picture.pixel(x, 19), light);
    }
    for (int y = 0; y < picture.height(); ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(picture.pixel(0, y), light);
        EXPECT_EQ(picture.pixel(674, y), light);
    }
    EXPECT_EQ(picture.pixel(1, 1), rgb(0, 45, 0));
    // One bevel pixel and six shading steps in, this is where the screen begins.
    EXPECT_EQ(picture.pixel(7, 7), rgb(135, 180, 135));
    expectEveryPixelPaintedAndNoneBlack(picture);
}

TEST(PanelBackground, ClockPanelIsAWiderLanePanel) {
    const Picture lane = paintedPanel({138, 28}, 5);
    const Picture clock = paintedPanel({238, 28}, 5);
    ASSERT_EQ(clock.width(), 357);
    // Same left part up to the screen, and the same right frame shifted by the extra width.
    for (int y = 0; y < 46; ++y) {
        for (int x = 0; x < 100; ++x) {
            ASSERT_EQ(clock.pixel(x, y), lane.pixel(x, y)) << x << ", " << y;
        }
        for (int x = 100; x < 207; ++x) {
            // The clock is 357 - 207 = 150 pixels wider. Column 100 lies in the flat screen, so
            // the shifted comparison from there on takes in the whole right bevel.
            ASSERT_EQ(clock.pixel(x + 150, y), lane.pixel(x, y)) << x << ", " << y;
        }
    }
}

TEST(PanelBackgrounds, HoldsPicturesInSlotsZeroToHundred) {
    PanelBackgrounds panels;
    // Starts at -1 and includes slotCount, so numbers outside the range are asked for too and have
    // to answer false.
    for (int slot = -1; slot <= PanelBackgrounds::slotCount; ++slot) {
        EXPECT_FALSE(panels.holds(slot)) << slot;
    }
    const int used[] = {0, 9, 39, 99, 100};
    for (int slot : used) {
        // The slot number goes into the red channel, so a picture handed back from the wrong slot
        // would show.
        panels.store(slot, Picture(3, 2, rgb(slot, 0, 0)));
    }
    // Stores outside the range are dropped and leave the used slots as they were; picture()
    // answers null for such a number.
    panels.store(101, Picture(3, 2));
    panels.store(-1, Picture(3, 2));
    for (int slot = -1; slot <= PanelBackgrounds::slotCount; ++slot) {
        const bool expected = slot == 0 || slot == 9 || slot == 39 || slot == 99 || slot == 100;
        EXPECT_EQ(panels.holds(slot), expected) << slot;
    }
    EXPECT_EQ(panels.picture(39)->pixel(2, 1), rgb(39, 0, 0));
    EXPECT_EQ(panels.picture(101), nullptr);

    panels.releaseAll();
    for (int slot = 0; slot < PanelBackgrounds::slotCount; ++slot) {
        EXPECT_FALSE(panels.holds(slot)) << slot;
    }
}

}  // namespace
}  // namespace zanto
