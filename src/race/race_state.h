#pragma once

#include <array>

#include "platform/colour.h"

namespace zanto {

constexpr int laneCount = 10;
// One entry per possible stop of a race: the ten lanes and the stops beyond the tenth.
constexpr int laneRunningEntries = 101;

// Lane i is drawn on the panel control 100 + i, with background slot i.
constexpr int lanePanelId(int lane) {
    return 100 + lane;
}

constexpr platform::Rgb laneColour = platform::rgb(20, 50, 20);
constexpr int laneTextSize = 50;
constexpr int noOutline = -1;

// The one race record. Times are seconds; raceStart is a time of day.
struct RaceState {
    double raceStart = 0;
    double elapsed = 0;
    std::array<int, laneRunningEntries> laneRunning{};
    int lastStopped = -1;
    double previousStopTime = 0;
    double firstFinisherTime = 0;
};

}  // namespace zanto
