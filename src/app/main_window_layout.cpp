/*
 * Describes the main window as data: first the window's own properties, then its controls, pushed
 * in the order that becomes their creation and stacking order. No window is created here; the ids
 * tie each control to the code that draws on it or answers it. Positions are fixed numbers in
 * three columns, starting at x 10, 155 and 220, so moving one control means checking its
 * neighbours by hand.
 */
#include "app/main_window_layout.h"

#include <string>

#include "app/control_ids.h"

namespace zanto {

using platform::ControlClass;
using platform::ControlTemplate;
namespace style = platform::style;

platform::WindowTemplate mainWindowLayout(platform::Rgb windowColour, int lanes) {
    constexpr auto push = style::bsPushButton | style::bsMultiline;
    constexpr auto white = platform::rgb(255, 255, 255);

    platform::WindowTemplate layout;
    layout.caption = "Cronometro versione 4.0 di Tesmola Ardemo con JOY e LASER tempo lungo";
    layout.width = 470;
    layout.height = 340;
    layout.style = style::caption | style::minimizeBox | style::dsCenter | style::dsSetFont |
                   style::dsNoFailCreate | style::ds3dLook;
    layout.background = windowColour;
    // Space must stop the next finisher, as S's caption says, whatever was clicked before.
    layout.keyboardHome = control::stopButton;

    // Each entry gives id, class, text, x, y, width and height, then where needed the style, the
    // extended style and the text and background colours.
    auto& c = layout.controls;
    c.push_back({control::titlePanel, ControlClass::Static, "", 10, 5, 450, 12});
    // Ten panels are made whatever lanes says, with consecutive ids from firstLanePanel. Rows are
    // 30 apart: lane 0 sits at y 30 and lane 9 at 300, ending at 328 within the height of 340.
    for (int lane = 0; lane < 10; ++lane) {
        c.push_back({control::firstLanePanel + lane, ControlClass::Static, "", 10, 30 + 30 * lane,
                     138, 28});
    }
    c.push_back(
        {control::resetButton, ControlClass::Button, "&A\r\nazzera", 155, 30, 60, 28, push});
    c.push_back(
        {control::startButton, ControlClass::Button, "&V\r\nvia !!!", 155, 60, 60, 28, push});
    c.push_back({control::spokenStartButton, ControlClass::Button, "&P\r\nParlato via !!!", 155, 90,
                 60, 28, push});
    // The only place where lanes matters: with 6 lanes the caption ends in "stop 1..6".
    c.push_back({control::stopButton, ControlClass::Button,
                 "&S (spazio)\r\nstop 1.." + std::to_string(lanes), 155, 120, 60, 28, push});
    c.push_back({control::stopAllButton, ControlClass::Button, "&T\r\ntutti stop + voce", 155, 150,
                 60, 28, push});
    c.push_back(
        {control::falseStartButton, ControlClass::Button, "&X\r\nfalsa", 155, 180, 60, 28, push});
    // A check box drawn as a push button: it switches its own state at each click and stays down
    // while checked.
    c.push_back({control::beepToggle, ControlClass::Button, "&B\r\nbeep", 155, 210, 60, 28,
                 style::bsAutoCheckBox | style::bsPushLike | style::bsMultiline});
    c.push_back({control::lightLevelLabel, ControlClass::Static, "", 155, 240, 60, 28,
                 style::ssCenter | style::ssCenterImage});
    c.push_back({control::infoButton, ControlClass::Button, "Info", 155, 270, 60, 28,
                 style::bsDefPushButton});
    c.push_back({control::endButton, ControlClass::Button, "&F\r\nfine", 155, 300, 60, 28, push});
    c.push_back({control::clockPanel, ControlClass::Static, "", 220, 300, 238, 28});
    c.push_back({control::logCaption, ControlClass::Static, "Log attuale editabile", 220, 20, 238,
                 8, 0, style::exTransparent, white, windowColour});
    // esWantReturn lets Enter start a new line in the log; without it Enter would press the
    // default button, which is Info.
    c.push_back({control::logBox, ControlClass::Edit, "", 220, 30, 240, 148,
                 style::border | style::vScroll | style::group | style::esMultiline |
                     style::esUppercase | style::esAutoVScroll | style::esOemConvert |
                     style::esWantReturn,
                 style::exClientEdge, platform::rgb(0, 0, 0), platform::rgb(200, 250, 200)});
    c.push_back({control::archiveCaption, ControlClass::Static, "Log archivio (Zanto.dat)", 220,
                 180, 238, 8, 0, style::exTransparent, white, windowColour});
    c.push_back({control::archiveList, ControlClass::ListBox, "", 220, 190, 240, 120,
                 style::border | style::vScroll | style::lbsNotify, style::exClientEdge,
                 platform::rgb(0, 0, 0), platform::rgb(100, 150, 100)});
    return layout;
}

}  // namespace zanto
