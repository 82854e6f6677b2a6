/*
 * Draws through LedDisplay on the panels of a fake window and compares the pictures that arrive,
 * pixel for pixel, with pictures composed here from the same painting functions. The fixture
 * builds backgrounds into slots 0, 39 and 99 before a test body starts; a draw then names a panel
 * to show on and a slot to copy from, and the two need not belong together. Two counters tell what
 * a picture can't: presentCount says how often a panel was given a picture, compositions() how
 * often one was composed instead of shown again.
 */
#include "led/led_display.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "led/font_source.h"
#include "led/led_text.h"
#include "led/panel_bevel.h"
#include "platform/fake/fake_backend.h"
#include "platform/window_system.h"

namespace zanto {
namespace {

using platform::ControlClass;
using platform::Picture;
using platform::Rgb;
using platform::rgb;

constexpr Rgb laneColour = rgb(20, 50, 20);
constexpr int title = 999;
constexpr int lane = 100;
constexpr int clock = 309;

platform::ControlTemplate panel(int id, int width, int height) {
    platform::ControlTemplate control;
    control.id = id;
    control.kind = ControlClass::Static;
    control.width = width;
    control.height = height;
    return control;
}

// These sizes are dialog units, and the pictures come out larger: 138 x 28 becomes 207 x 46
// pixels, 238 x 28 becomes 357 x 46 and 450 x 12 becomes 675 x 20. The pixel sizes are written out
// again in the expectations below, so a change here has to be carried there.
platform::WindowTemplate panelsWindow() {
    platform::WindowTemplate layout;
    layout.controls = {panel(title, 450, 12), panel(lane, 138, 28), panel(lane + 1, 138, 28),
                       panel(clock, 238, 28)};
    return layout;
}

Picture painted(int width, int height, int bevelWidth) {
    Picture picture(width, height);
    paintPanelBackground(picture, bevelWidth);
    return picture;
}

// Takes the picture by value, so the caller's background survives. The glyph table is loaded anew,
// apart from the display's own, and the pen is fixed at -1, which draws no outline.
Picture withDots(Picture picture, std::string_view text, Rgb colour, int sizePercent,
                 DotMode mode) {
    GlyphTable glyphs;
    glyphs.load(fontSource());
    renderLedDots(picture, glyphs, text, colour, sizePercent, -1, mode);
    return picture;
}

// The members are initialised in the order they are written: native has to be fetched after window
// was created, and display needs window. The constructor body runs after all of them.
class LedDisplayTest : public ::testing::Test {
  protected:
    LedDisplayTest() {
        display.loadGlyphTable();
        display.buildPanelBackground(title, 99, 1);
        display.buildPanelBackground(lane, 0, 5);
        // The background has to be in the slot before its dots, because drawUnlitDots draws into
        // the stored picture and does nothing for an empty slot. Eight blanks here and fourteen
        // for the clock are the cells that fit whole: 10 + 14 * 24 = 346 of 357 pixels.
        display.drawUnlitDots(lane, 0, "        ", laneColour, 60, -1);
        display.buildPanelBackground(clock, 39, 5);
        display.drawUnlitDots(clock, 39, "              ", laneColour, 60, -1);
    }

    const Picture& shown(int panel) const { return native->shownPicture(panel); }
    int presents(int panel) const { return native->presentCount(panel); }

    platform::fake::FakeBackend backend;
    platform::WindowSystem windows{backend};
    platform::Window& window = windows.create(panelsWindow());
    platform::fake::FakeWindow* native = backend.topWindow();
    LedDisplay display{window};
};

TEST_F(LedDisplayTest, BuildsEachSlotAtItsPanelsSizeAndShowsNothingWhileBuilding) {
    struct Case {
        int slot;
        Picture expected;
    };
    const Case cases[] = {
        {99, painted(675, 20, 1)},
        {0, withDots(painted(207, 46, 5), "        ", laneColour, 60, DotMode::Unlit)},
        {39, withDots(painted(357, 46, 5), "              ", laneColour, 60, DotMode::Unlit)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        ASSERT_TRUE(display.panels().holds(c.slot));
        EXPECT_EQ(*display.panels().picture(c.slot), c.expected);
    }
    // Goes through all the slots, so that a picture stored under a wrong number is noticed too.
    for (int slot = 0; slot < PanelBackgrounds::slotCount; ++slot) {
        EXPECT_EQ(display.panels().holds(slot), slot == 0 || slot == 39 || slot == 99) << slot;
    }
    EXPECT_EQ(presents(title) + presents(lane) + presents(clock), 0);
}

TEST_F(LedDisplayTest, EachTextIsOnePresentOfAFreshCopyOfTheBackground) {
    // A copy and not a pointer into the slot: a draw that altered the stored background would
    // otherwise change both sides of the comparison at once.
    const Picture background = *display.panels().picture(0);
    struct Step {
        const char* text;
        int sizePercent;
    };
    // A shorter text after a longer one, the same text twice, then nothing at all.
    const Step steps[] = {
        {"   12.34", 50}, {"    0.00", 60}, {"    0.00", 60}, {"\xFF\xFF\xFF", 50}, {"", 50},
    };
    int count = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        display.drawLedText(lane, 0, step.text, laneColour, step.sizePercent, -1);
        EXPECT_EQ(presents(lane), ++count);
        EXPECT_EQ(shown(lane),
                  withDots(background, step.text, laneColour, step.sizePercent, DotMode::Lit));
        EXPECT_EQ(*display.panels().picture(0), background);
    }
    // The last step drew the empty text, so no digit of the earlier steps may be left on the
    // panel.
    EXPECT_EQ(shown(lane), background);
    EXPECT_EQ(presents(clock), 0);
}

// A request like the panel's previous one shows the very picture composing it again would give,
// without composing; anything that differs, the background included, composes afresh.
TEST_F(LedDisplayTest, ARepeatedRequestShowsTheSamePictureWithoutComposingIt) {
    struct Request {
        int slot = 0;
        std::string text = "   12.34";
        Rgb colour = laneColour;
        int sizePercent = 50;
        int penWidth = -1;
    };
    auto draw = [&](const Request& r) {
        display.drawLedText(lane, r.slot, r.text, r.colour, r.sizePercent, r.penWidth);
    };
    // Composes the request from the beginning with its own glyph table. It reads the slot's
    // background at the time of the call, so it stays right after that background has changed.
    auto fresh = [&](const Request& r) {
        // The lane panel's size, from the slot's background.
        Picture expected(207, 46);
        expected.copyTopLeft(*display.panels().picture(r.slot), 207, 46);
        GlyphTable glyphs;
        glyphs.load(fontSource());
        renderLedDots(expected, glyphs, r.text, r.colour, r.sizePercent, r.penWidth, DotMode::Lit);
        return expected;
    };
    const Request base;
    draw(base);
    ASSERT_EQ(display.compositions(), 1);
    draw(base);
    EXPECT_EQ(display.compositions(), 1);
    EXPECT_EQ(presents(lane), 2) << "every request still reaches the panel";
    EXPECT_EQ(shown(lane), fresh(base));

    // A repaint wipes the panel; the same request brings the same picture back.
    native->repaintNow();
    EXPECT_TRUE(shown(lane).empty());
    draw(base);
    EXPECT_EQ(display.compositions(), 1);
    EXPECT_EQ(shown(lane), fresh(base));

    Request text, colour, size, pen, slot;
    text.text = "   12.35";
    colour.colour = rgb(250, 250, 250);
    size.sizePercent = 60;
    pen.penWidth = 1;
    // Slot 39 is the clock's 357 x 46 picture, of which the lane shows the top left 207 x 46.
    slot.slot = 39;
    const std::pair<const char*, Request> variants[] = {
        {"text", text}, {"colour", colour}, {"size", size}, {"pen", pen}, {"slot", slot}};
    for (const auto& [what, variant] : variants) {
        SCOPED_TRACE(what);
        // Just the panel's previous request is remembered, so base goes in again before each
        // variant. One field then differs, and a new composition can be put down to it. The
        // counter is read after this draw because this draw may compose too.
        draw(base);
        const auto before = display.compositions();
        draw(variant);
        EXPECT_EQ(display.compositions(), before + 1);
        EXPECT_EQ(shown(lane), fresh(variant));
    }

    draw(base);
    const auto before = display.compositions();
    // Draws into slot 0 itself. A pen of 1 puts red outlines on the first three cells, so the
    // stored picture really differs, while the request that follows equals the lane's previous one
    // in all five fields.
    display.drawUnlitDots(lane, 0, "   ", rgb(200, 0, 0), 60, 1);
    draw(base);
    EXPECT_EQ(display.compositions(), before + 1) << "the background changed";
    EXPECT_EQ(shown(lane), fresh(base));
}

// A running time changes a digit or two per picture, and only those are drawn again: every
// picture must still be the one that composing the whole text afresh gives, whatever the
// lengths, the pen, the size, a text cut at the panel's edge or a background smaller than the
// panel.
TEST_F(LedDisplayTest, TextsDrawnOneAfterAnotherEqualFreshCompositions) {
    struct Panel {
        const char* what;
        int id;
        int slot;
        int sizePercent;
        int penWidth;
        int width;
        int height;
    };
    const Panel panels[] = {
        {"lane", lane, 0, 50, -1, 207, 46},
        {"lane, outlined, larger", lane, 0, 60, 2, 207, 46},
        {"clock panel over the lane's smaller background", clock, 0, 50, -1, 357, 46},
        {"title", title, 99, 50, 1, 675, 20},
    };
    // The order matters, since a picture may be made from the one before it. From 0.01 to 0.09 one
    // character changes, from 9.99 to 10.00 four do, and the single "1" has to clear what the 25
    // characters before it left behind. That long text is also the one cut at the edge, as the
    // lane has room for eight whole characters.
    const char* texts[] = {
        "    0.00", "    0.01", "    0.09", "    0.10",   "    9.99",
        "   10.00", "   59.99", " 1:00.00", "12:34.56",   "12:34.56\xFA\xFB 987654321 0123",
        "1",        "",         "    0.02", "  \xFF\xFF", "    0.02",
    };
    GlyphTable glyphs;
    glyphs.load(fontSource());
    // The first two rows share the lane, so the second row's first text also follows a picture of
    // another size and pen.
    for (const Panel& panel : panels) {
        SCOPED_TRACE(panel.what);
        for (const char* text : texts) {
            SCOPED_TRACE(text);
            display.drawLedText(panel.id, panel.slot, text, laneColour, panel.sizePercent,
                                panel.penWidth);
            // The slot's 207 columns don't fill the clock's 357; the rest keeps the black a new
            // picture starts with.
            Picture expected(panel.width, panel.height);
            expected.copyTopLeft(*display.panels().picture(panel.slot), panel.width, panel.height);
            renderLedDots(expected, glyphs, text, laneColour, panel.sizePercent, panel.penWidth,
                          DotMode::Lit);
            // Stops at the first wrong picture, because the ones after it may be built on it.
            ASSERT_EQ(shown(panel.id), expected);
        }
    }
}

TEST_F(LedDisplayTest, TheClockShowsSegmentDigitsInItsOwnColour) {
    const Rgb red = rgb(120, 20, 20);
    // The bytes are segment digits already, \xE0 for 0 up to \xE9 for 9, so this reads 10:25:07.
    // With "ORE" and its blanks that makes 14 characters, as many as the panel holds whole. The
    // pen is 0 here but -1 in withDots, so the equality also requires that both draw no outline.
    display.drawLedText(clock, 39, "ORE   \xE1\xE0:\xE2\xE5:\xE0\xE7", red, 60, 0);
    ASSERT_EQ(presents(clock), 1);
    EXPECT_EQ(shown(clock), withDots(*display.panels().picture(39),
                                     "ORE   \xE1\xE0:\xE2\xE5:\xE0\xE7", red, 60, DotMode::Lit));
}

TEST_F(LedDisplayTest, APanelLargerThanItsBackgroundShowsBlackBeyondIt) {
    // Slot 0 holds the lane's picture; the clock panel is wider and is measured on every call.
    display.drawLedText(clock, 0, "", laneColour, 50, -1);
    ASSERT_EQ(presents(clock), 1);
    const Picture& picture = shown(clock);
    ASSERT_EQ(picture.width(), 357);
    EXPECT_EQ(picture.pixel(206, 45), display.panels().picture(0)->pixel(206, 45));
    EXPECT_EQ(picture.pixel(207, 0), Rgb{});
    EXPECT_EQ(picture.pixel(356, 45), Rgb{});
}

TEST_F(LedDisplayTest, SlotsWithoutAPictureDrawNothing) {
    // Slot 1 was never built, and 101 and -1 lie outside the slots 0 to 100.
    display.drawLedText(lane + 1, 1, "1", laneColour, 50, -1);
    display.drawUnlitDots(lane + 1, 1, "        ", laneColour, 60, -1);
    display.drawLedText(lane, 101, "1", laneColour, 50, -1);
    display.drawLedText(lane, -1, "1", laneColour, 50, -1);
    EXPECT_EQ(presents(lane + 1), 0);
    EXPECT_EQ(presents(lane), 0);
    // Unlit dots must not bring a picture into being; that is left to buildPanelBackground.
    EXPECT_FALSE(display.panels().holds(1));

    display.releasePanels();
    for (int slot = 0; slot < PanelBackgrounds::slotCount; ++slot) {
        EXPECT_FALSE(display.panels().holds(slot)) << slot;
    }
    display.drawLedText(lane, 0, "1", laneColour, 50, -1);
    EXPECT_EQ(presents(lane), 0);
}

TEST_F(LedDisplayTest, DrawingAfterTheWindowIsGoneIsHarmless) {
    // From here on the test goes through display alone, not through window or native.
    windows.destroy(window);
    display.drawLedText(lane, 0, "   12.34", laneColour, 50, -1);
    display.drawUnlitDots(lane, 0, "        ", laneColour, 60, -1);
    // Slot 0 had its picture from the fixture. With no panel left to measure, building it again
    // has to leave the slot empty, not keep the old picture.
    display.buildPanelBackground(lane, 0, 5);
    EXPECT_FALSE(display.panels().holds(0));
    display.drawLedText(lane, 0, "   12.34", laneColour, 50, -1);
    display.releasePanels();
}

}  // namespace
}  // namespace zanto
