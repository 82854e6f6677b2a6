/*
 * Numbers the main window's controls and panel backgrounds, so that the layout, the event handling
 * and the drawing agree on them.
 */
#pragma once

namespace zanto::control {

constexpr int titlePanel = 999;
// Lane n, counted from 0, has panel 100 + n: lanes 0 to 9 take 100 to 109, which must stay free of
// other controls.
constexpr int firstLanePanel = 100;
constexpr int resetButton = 200;
constexpr int startButton = 201;
constexpr int spokenStartButton = 202;
constexpr int stopButton = 203;
constexpr int stopAllButton = 204;
constexpr int falseStartButton = 205;
constexpr int beepToggle = 206;
constexpr int lightLevelLabel = 207;
constexpr int infoButton = 208;
constexpr int endButton = 209;
constexpr int clockPanel = 309;
constexpr int logBox = 400;
constexpr int logCaption = 401;
constexpr int archiveList = 410;
constexpr int archiveCaption = 411;

// Background slots of the panels that are not lanes.
constexpr int clockSlot = 39;
constexpr int titleSlot = 99;

}  // namespace zanto::control
