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
        layout.style = row.style;
        EXPECT_EQ(framed(layout), row.framed);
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
        EXPECT_EQ(refreshIntervalMs(row.hz), row.ms);
    }
}

}  // namespace
}  // namespace zanto::platform
