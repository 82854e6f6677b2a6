#pragma once

#include "platform/window_template.h"

namespace zanto {

namespace dayControl {
constexpr int raceTitle = 600;
constexpr int runners = 601;
constexpr int nextTitle = 602;
constexpr int nextRunners = 603;
constexpr int previousButton = 604;
constexpr int nextButton = 605;
constexpr int byLaneToggle = 606;
constexpr int orderCaption = 607;
constexpr int orderEntry = 608;
constexpr int problems = 609;
constexpr int runnersCaption = 610;
constexpr int newJudgeCode = 611;
constexpr int judgeCode = 612;
constexpr int judgePin = 613;
constexpr int finalButton = 614;
}  // namespace dayControl

// Characters of a runner's row in the race-day window's lists.
constexpr std::size_t dayListWidth = 44;

// The race-day window, beside the main window while a plan is there: the current race and its
// runners by lane, the next race, the buttons that move through the day and the one that makes
// the final of the category once its heats are run, and the entry of the finish order, which holds
// the keyboard whenever the window is active. It stands at the right of the main window,
// `mainWidth` dialog units wide.
constexpr int raceDayWindowWidth = 212;
// With `judge`, the judge's QR code and PIN and the button that makes new ones take the lower
// right corner.
platform::WindowTemplate raceDayWindowLayout(platform::Rgb windowColour, int mainWidth,
                                             bool judge = false);

}  // namespace zanto
