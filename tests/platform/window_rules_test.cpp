/*
 * Runs the pure arithmetic behind window layout through tables of cases, with no window or screen
 * involved. It covers which styles give a framed window, how far the scale is lowered to fit a
 * screen, where a window or a pair stands horizontally, and how a refresh rate becomes whole
 * milliseconds. The expected values fix the rounding: scale and position are rounded down, the
 * interval up.
 */
#include <gtest/gtest.h>

#include "platform/refresh_interval.h"
#include "platform/window_template.h"

namespace zanto::platform {
namespace {

TEST(WindowRules, FramedIsAPopupWithADialogFrameAndNoCaption) {
    struct Row {
        const char* what;
        std::uint32_t style;
        bool framed;
    } rows[] = {
        {"popup with a dialog frame", style::popup | style::dialogFrame, true},
        {"and a centred dialog", style::popup | style::dialogFrame | style::dsCenter, true},
        {"popup without a frame", style::popup, false},
        {"frame without popup", style::dialogFrame, false},
        {"popup with a caption", style::popup | style::caption, false},
        {"caption alone", style::caption, false},
        {"nothing", 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WindowTemplate layout;
        // Popup and dialog frame must both be set; further bits such as dsCenter don't matter.
        layout.style = row.style;
        EXPECT_EQ(framed(layout), row.framed);
    }
}

TEST(WindowRules, AScaledWindowIsMadeSmallerUntilItAndItsPairFitTheScreen) {
    // The main window (705 x 553 pixels at 96 dpi) and the race-day window (318 wide) in wine's
    // frames (3 pixels a side, 25 in all down).
    struct Row {
        const char* what;
        int systemDpi;
        int width;
        int height;
        int pair;
        int areaWidth;
        int areaHeight;
        int dpi;
    } rows[] = {
        {"no scale: nothing to lower", 96, 705, 553, 318, 1024, 768, 96},
        {"below 96 counts as 96", 72, 705, 553, 318, 1024, 768, 96},
        {"the pair at 150 % on a full HD screen", 144, 705, 553, 318, 1920, 1080, 144},
        {"the pair at 150 % on 1366 x 768: the width decides", 144, 705, 553, 318, 1366, 768, 127},
        {"and with a task bar: the height decides", 144, 705, 553, 318, 1366, 728, 122},
        {"the pair at 125 % on 1366 x 768 fits", 120, 705, 553, 318, 1366, 768, 120},
        {"the pair at 125 % on 1024 x 768: never below 96", 120, 705, 553, 318, 1024, 768, 96},
        {"the main window alone at 150 % on 1024 x 768", 144, 705, 553, 0, 1024, 768, 128},
        {"the pair at 200 % on 2560 x 1440", 192, 705, 553, 318, 2560, 1440, 192},
        {"a pixel too low goes one down", 144, 705, 553, 318, 1547, 854, 143},
        {"a pixel too narrow goes one down", 144, 705, 553, 318, 1546, 855, 143},
        {"exactly fitting keeps the scale", 144, 705, 553, 318, 1547, 855, 144},
        {"a window of no size", 144, 0, 0, 0, 1024, 768, 96},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // 3 and 25 are the frame sizes in pixels, which don't grow with the scale. For the pair on
        // 1366 x 768 the frames take 4 x 3 = 12 of the width, and 1354 * 96 / 1023 gives 127. The
        // height would allow 743 * 96 / 553 = 128, so the smaller 127 wins. A pair of 0 means a
        // single window with 6 pixels of side frames. The result never falls below 96, even where
        // the pair is still too wide.
        EXPECT_EQ(fittedDpi(row.systemDpi, row.width, row.height, row.pair, 3, 25, row.areaWidth,
                            row.areaHeight),
                  row.dpi);
    }
}

TEST(WindowRules, APairStandsSideBySideInTheMiddleOrAgainstTheEdges) {
    using Placement = WindowTemplate::Placement;
    struct Row {
        const char* what;
        Placement placement;
        int width;
        int pair;
        int left;
    } rows[] = {
        {"centred", Placement::centre, 400, 0, 312},
        {"the left one of a pair that fits", Placement::pairLeft, 711, 200, 56},
        {"the right one of it", Placement::pairRight, 200, 711, 767},
        {"the left one of a pair too wide: at the left edge", Placement::pairLeft, 711, 324, 0},
        {"the right one of it: at the right edge", Placement::pairRight, 324, 711, 700},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The area runs from 0 to 1024. Widths 711 and 200 leave 113 pixels, so the pair starts at
        // 56 and its right window at 56 + 711 = 767. With 711 and 324 the sum 1035 is too wide:
        // the windows keep to their edges, and the right one starts at 1024 - 324 = 700,
        // overlapping the left by 11 pixels.
        EXPECT_EQ(placedLeft(row.placement, row.width, row.pair, 0, 1024), row.left);
    }
}

TEST(WindowRules, RefreshIntervalIsRoundedUp) {
    struct Row {
        double hz;
        int ms;
    } rows[] = {
        {60.0, 17}, {59.94, 17}, {50.0, 20}, {75.0, 14}, {120.0, 9},
        {144.0, 7}, {1.0, 1000}, {0.0, 17},  {-5.0, 17}, {2000.0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hz);
        // 1000 / 60 is 16.7 and becomes 17, so a wait is never shorter than one refresh. A rate of
        // zero or less has no usable period and is treated like 60 Hz; 2000 Hz gives 1, not 0.
        EXPECT_EQ(refreshIntervalMs(row.hz), row.ms);
    }
}

}  // namespace
}  // namespace zanto::platform
