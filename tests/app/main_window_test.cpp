/*
 * Checks the main window that a started FakeTimer has built: first its frame and control table
 * against a table of expected rows, then the state it opens with, then a start without a joystick.
 * Each window test makes its own FakeTimer and calls startUp before it reads anything, since the
 * window is what start-up leaves behind. The last test needs no window and checks how makeFont
 * turns a style word into a weight and shortens a long face name.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/control_ids.h"
#include "fake_timer.h"
#include "platform/font.h"

namespace zanto::testing {
namespace {

namespace style = platform::style;
using platform::ControlClass;

// The captions of these buttons break the line after the key letter, so they need the multiline
// bit beside the push button style.
constexpr auto push = style::bsPushButton | style::bsMultiline;

// The main window as the operator's manual lays it out, control by control in creation order.
struct ExpectedControl {
    int id;
    ControlClass kind;
    const char* caption;
    int x, y, w, h;
    std::uint32_t style;
    std::uint32_t exStyle;
};

// The test compares by index, so the order of the rows is part of the expectation. It matters on
// screen too: 309 begins at y 300 while list 410 reaches down to 190 + 120 = 310, so the two
// overlap by 10 units.
const ExpectedControl expectedControls[] = {
    {999, ControlClass::Static, "", 10, 5, 450, 12, 0, 0},
    {100, ControlClass::Static, "", 10, 30, 138, 28, 0, 0},
    {101, ControlClass::Static, "", 10, 60, 138, 28, 0, 0},
    {102, ControlClass::Static, "", 10, 90, 138, 28, 0, 0},
    {103, ControlClass::Static, "", 10, 120, 138, 28, 0, 0},
    {104, ControlClass::Static, "", 10, 150, 138, 28, 0, 0},
    {105, ControlClass::Static, "", 10, 180, 138, 28, 0, 0},
    {106, ControlClass::Static, "", 10, 210, 138, 28, 0, 0},
    {107, ControlClass::Static, "", 10, 240, 138, 28, 0, 0},
    {108, ControlClass::Static, "", 10, 270, 138, 28, 0, 0},
    {109, ControlClass::Static, "", 10, 300, 138, 28, 0, 0},
    {200, ControlClass::Button, "&A\r\nazzera", 155, 30, 60, 28, push, 0},
    {201, ControlClass::Button, "&V\r\nvia !!!", 155, 60, 60, 28, push, 0},
    {202, ControlClass::Button, "&P\r\nParlato via !!!", 155, 90, 60, 28, push, 0},
    {203, ControlClass::Button, "&S (spazio)\r\nstop 1..10", 155, 120, 60, 28, push, 0},
    {204, ControlClass::Button, "&T\r\ntutti stop + voce", 155, 150, 60, 28, push, 0},
    {205, ControlClass::Button, "&X\r\nfalsa", 155, 180, 60, 28, push, 0},
    {206, ControlClass::Button, "&B\r\nbeep", 155, 210, 60, 28,
     style::bsAutoCheckBox | style::bsPushLike | style::bsMultiline, 0},
    {207, ControlClass::Static, "", 155, 240, 60, 28, style::ssCenter | style::ssCenterImage, 0},
    {208, ControlClass::Button, "Info", 155, 270, 60, 28, style::bsDefPushButton, 0},
    {209, ControlClass::Button, "&F\r\nfine", 155, 300, 60, 28, push, 0},
    {309, ControlClass::Static, "", 220, 300, 238, 28, 0, 0},
    {401, ControlClass::Static, "Log attuale editabile", 220, 20, 238, 8, 0, style::exTransparent},
    {400, ControlClass::Edit, "", 220, 30, 240, 148,
     style::border | style::vScroll | style::group | style::esMultiline | style::esUppercase |
         style::esAutoVScroll | style::esOemConvert | style::esWantReturn,
     style::exClientEdge},
    {411, ControlClass::Static, "Log archivio (Zanto.dat)", 220, 180, 238, 8, 0,
     style::exTransparent},
    {410, ControlClass::ListBox, "", 220, 190, 240, 120,
     style::border | style::vScroll | style::lbsNotify, style::exClientEdge},
};

TEST(MainWindow, IsBuiltControlByControlAsLaidOut) {
    FakeTimer timer;
    timer.startUp();
    const platform::WindowTemplate& built = timer.mainFakeWindow().layout();
    EXPECT_EQ(built.caption,
              "Cronometro versione 4.0 di Tesmola Ardemo con JOY e LASER tempo lungo");
    EXPECT_EQ(built.width, 470);
    EXPECT_EQ(built.height, 340);
    // Masked, so that other style bits of the window do not fail the test.
    EXPECT_EQ(built.style & style::minimizeBox, style::minimizeBox);
    EXPECT_EQ(built.background, platform::rgb(120, 179, 155));

    // An ASSERT, because the loop indexes the expected table with the built window's index and
    // would read past its end if more controls had been built.
    ASSERT_EQ(built.controls.size(), std::size(expectedControls));
    for (std::size_t i = 0; i < built.controls.size(); ++i) {
        const auto& c = built.controls[i];
        const auto& e = expectedControls[i];
        SCOPED_TRACE(e.id);
        EXPECT_EQ(c.id, e.id) << "creation and stacking order";
        EXPECT_EQ(c.kind, e.kind);
        EXPECT_EQ(c.caption, e.caption);
        // One comparison covers position and size, and the outer parentheses keep the commas
        // inside the braces from splitting the macro's arguments.
        EXPECT_EQ((std::array{c.x, c.y, c.width, c.height}), (std::array{e.x, e.y, e.w, e.h}));
        EXPECT_EQ(c.style, e.style);
        // Independent of the table: a tab stop added both to a control and to its expected row
        // would pass the line above and fail here.
        EXPECT_EQ(c.style & style::tabStop, 0u);
        EXPECT_EQ(c.exStyle, e.exStyle);
    }
}

TEST(MainWindow, StartsWithItsColoursFontsFocusAndCheckState) {
    FakeTimer timer;
    timer.startUp();
    const platform::Window& window = timer.app.mainWindow();
    const platform::WindowTemplate& built = window.layout();
    const auto white = platform::rgb(255, 255, 255);
    const auto windowColour = platform::rgb(120, 179, 155);
    // The lookups are dereferenced directly, so they rely on the ids 400, 401, 410 and 411 being
    // in the layout, as the test above expects.
    EXPECT_EQ(built.find(401)->textColour, white);
    EXPECT_EQ(built.find(401)->backgroundColour, windowColour);
    EXPECT_EQ(built.find(411)->textColour, white);
    EXPECT_EQ(built.find(400)->backgroundColour, platform::rgb(200, 250, 200));
    EXPECT_EQ(built.find(410)->backgroundColour, platform::rgb(100, 150, 100));
    EXPECT_EQ(built.find(410)->textColour, platform::rgb(0, 0, 0));

    EXPECT_EQ(window.focus(), control::stopButton);
    EXPECT_TRUE(window.checked(control::beepToggle));
    EXPECT_EQ(window.font(control::logBox), (platform::Font{"Courier New", 14, 700}));
    EXPECT_EQ(window.font(control::archiveList), (platform::Font{"Courier New", 16, 700}));
    EXPECT_TRUE(timer.mainFakeWindow().visible());

    EXPECT_EQ(timer.fake.joystickDevice().capturedBy(), window.id());
    EXPECT_EQ(timer.fake.joystickDevice().pollMs(), 0);
    EXPECT_FALSE(timer.fake.joystickDevice().changedOnly());
    // With a joystick present the start shows no box, the counterpart of the test below.
    EXPECT_TRUE(timer.fake.boxes().shown().empty());
}

TEST(MainWindow, WarnsOnceWithoutJoystickAndRunsOn) {
    FakeTimer timer;
    // Has to come before startUp, which looks for the joystick and shows the warning.
    timer.fake.joystickDevice().setDeviceCount(0);
    timer.startUp();
    ASSERT_EQ(timer.fake.boxes().shown().size(), 1u);
    EXPECT_EQ(timer.fake.boxes().shown()[0].text, "No joysticks!!!");
    EXPECT_EQ(timer.fake.boxes().shown()[0].buttons, platform::MessageBoxButtons::Ok);
    EXPECT_EQ(timer.fake.joystickDevice().capturedBy(), 0u);
    // The box must not block the race: the start key still writes its line to the log.
    timer.key(100, 'v');
    ASSERT_TRUE(timer.runUntil(200));
    EXPECT_EQ(timer.logText(), "START>14-03-2003 10:25:00\r\n");
}

TEST(MakeFont, BoldOnlyForTheWordBoldAndFaceCutTo31Characters) {
    struct Row {
        const char* style;
        int weight;
    } rows[] = {{"Bold", 700},   {"BOLD", 700},   {"bold", 700}, {"", 400},
                {"Bolder", 400}, {"Italic", 400}, {" bold", 400}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.style);
        // The whole word has to match, in capitals or not: "Bolder" and " bold" fall back to 400
        // just as the empty style does.
        EXPECT_EQ(platform::makeFont("Courier New", 14, row.style).weight, row.weight);
    }
    // 26 capitals and 14 small letters make 40 characters, so the cut after 31 leaves a face that
    // ends in "e".
    const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    const platform::Font font = platform::makeFont(forty, 16, "Bold");
    EXPECT_EQ(font.face, forty.substr(0, 31));
    EXPECT_EQ(font.height, 16);
}

}  // namespace
}  // namespace zanto::testing
