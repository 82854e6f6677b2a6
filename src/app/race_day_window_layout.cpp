#include "app/race_day_window_layout.h"

namespace zanto {

using platform::ControlClass;
namespace style = platform::style;

platform::WindowTemplate raceDayWindowLayout(platform::Rgb windowColour, int mainWidth,
                                             bool judge) {
    constexpr auto white = platform::rgb(255, 255, 255);
    constexpr auto listText = platform::rgb(0, 0, 0);
    constexpr auto listBack = platform::rgb(200, 250, 200);

    platform::WindowTemplate layout;
    layout.caption = "Giornata - programma delle gare";
    layout.width = raceDayWindowWidth;
    layout.height = 340;
    layout.style = style::caption | style::minimizeBox | style::dsSetFont | style::dsNoFailCreate |
                   style::ds3dLook;
    layout.background = windowColour;
    layout.placement = platform::WindowTemplate::Placement::pairRight;
    layout.pairWidth = mainWidth;
    // Whatever was clicked, the next key types the order.
    layout.keyboardHome = dayControl::orderEntry;

    auto& c = layout.controls;
    c.push_back({dayControl::raceTitle, ControlClass::Static, "", 5, 3, 202, 22, 0,
                 style::exTransparent, white, windowColour});
    c.push_back({dayControl::runnersCaption, ControlClass::Static,
                 "Cor. Pett.  Corridore            Cl.  Arr.", 6, 27, 202, 8, 0,
                 style::exTransparent, white, windowColour});
    // The lists are read, never chosen from: a click on them leaves the keyboard in the entry.
    // Ten rows: the lanes of the timer.
    c.push_back({dayControl::runners, ControlClass::ListBox, "", 5, 36, 202, 85,
                 style::border | style::vScroll | style::lbsNoSelect, style::exClientEdge, listText,
                 listBack});
    c.push_back({dayControl::orderCaption, ControlClass::Static,
                 "Ordine d'arrivo (pettorali, spazio o Invio fra l'uno e l'altro; Esc torna a S):",
                 5, 124, 202, 16, 0, style::exTransparent, white, windowColour});
    c.push_back({dayControl::orderEntry, ControlClass::Edit, "", 5, 141, 202, 30,
                 style::border | style::vScroll | style::esMultiline | style::esAutoVScroll |
                     style::esWantReturn,
                 style::exClientEdge, listText, platform::rgb(255, 255, 255)});
    // Eight lines: four of an order's problems and what "crea finale" said, or three and how
    // many more there are.
    c.push_back({dayControl::problems, ControlClass::Static, "", 5, 174, 202, 63, 0,
                 style::exTransparent, platform::rgb(255, 230, 60), windowColour});
    // Four in a row; N, as no button of the main window has it: Alt with one of those letters
    // gives the main window's command from here.
    c.push_back({dayControl::previousButton, ControlClass::Button, "< gara p&rima", 5, 240, 48, 16,
                 style::bsPushButton});
    c.push_back({dayControl::byLaneToggle, ControlClass::Button, "per &corsia", 56, 240, 48, 16,
                 style::bsAutoCheckBox | style::bsPushLike});
    c.push_back({dayControl::nextButton, ControlClass::Button, "gara &dopo >", 107, 240, 48, 16,
                 style::bsPushButton});
    c.push_back({dayControl::finalButton, ControlClass::Button, "crea fi&nale", 159, 240, 48, 16,
                 style::bsPushButton});
    c.push_back({dayControl::nextTitle, ControlClass::Static, "", 5, 260, 202, 10,
                 style::ssCenterImage, style::exTransparent, white, windowColour});
    c.push_back({dayControl::nextRunners, ControlClass::ListBox, "", 5, 271, 202, 64,
                 style::border | style::vScroll | style::lbsNoSelect, style::exClientEdge, listText,
                 platform::rgb(170, 215, 170)});
    if (judge) {
        // The next race's list gives up its right part to the judge's code.
        for (auto& control : c) {
            if (control.id == dayControl::nextRunners || control.id == dayControl::nextTitle) {
                control.width = 128;
            }
        }
        c.insert(c.begin(), {dayControl::judgeCode, ControlClass::Static, "", 138, 258, 69, 62});
        c.push_back({dayControl::judgePin, ControlClass::Static, "", 138, 321, 69, 8,
                     style::ssCenter, style::exTransparent, white, windowColour});
        c.push_back({dayControl::newJudgeCode, ControlClass::Button, "nuovo codice", 138, 329, 69,
                     10, style::bsPushButton});
    }
    return layout;
}

}  // namespace zanto
