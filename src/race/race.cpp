#include "race/race.h"

namespace zanto {

namespace {

constexpr double secondsPerDay = 86400;

const std::string& zeroTime() {
    static const std::string text = formatWithMask("#####.##", 0);
    return text;
}

}  // namespace

void Race::resetRace() {
    state_.lastStopped = -1;
    for (int lane = 0; lane < laneCount; ++lane) {
        drawLane(lane, zeroTime(), laneTextSize);
        state_.laneRunning[lane] = 0;
    }
    restartTiming();
}

void Race::startRace() {
    log_.appendLogLine(clock_.startLineText());
    state_.lastStopped = -1;
    for (int lane = 0; lane < laneCount; ++lane) {
        state_.laneRunning[lane] = 1;
    }
    restartTiming();
}

void Race::stopNextLane() {
    const int n = ++state_.lastStopped;
    // Stops beyond the last entry are still logged, but touch no lane.
    if (n < laneRunningEntries) {
        state_.laneRunning[n] = 0;
    }
    std::string line = formatWithMask("Stop###] ", n + 1) + formatElapsed(state_.elapsed);
    if (n > 0) {
        const long double gap = static_cast<long double>(state_.elapsed) - state_.previousStopTime;
        line += formatWithMask(" +####.## ", gap);
    }
    log_.appendLogLine(line);
    if (n == 0) {
        state_.firstFinisherTime = state_.elapsed;
    }
    state_.previousStopTime = state_.elapsed;
}

void Race::stopAllAndAnnounce() {
    state_.lastStopped = -1;
    for (int lane = 0; lane < laneCount; ++lane) {
        state_.laneRunning[lane] = 0;
    }
    restartTiming();
    audio_.say(formatWithMask("##.##", state_.firstFinisherTime));
}

void Race::falseStart() {
    stopAllAndAnnounce();
    audio_.playSound("falsa", platform::sound::async);
}

void Race::restartTiming() {
    state_.raceStart = static_cast<double>(clock_.timeOfDaySeconds());
    state_.previousStopTime = 0;
}

void Race::updateElapsed() {
    // The reading is not rounded before the subtraction: only the stored result is.
    long double difference = clock_.timeOfDaySeconds() - state_.raceStart;
    // The race clock never goes back, so only a reading that wrapped at midnight lies before
    // raceStart. A reading in raceStart's own millisecond may lie a rounding below the stored
    // double: that is no day.
    if (difference < -secondsPerDay / 2) {
        difference += secondsPerDay;
    }
    state_.elapsed = static_cast<double>(difference);
}

void Race::drawRunningLanes() {
    std::string text;
    for (int lane = 0; lane < laneCount; ++lane) {
        if (state_.laneRunning[lane] != 1) {
            continue;
        }
        if (text.empty()) {
            text = formatElapsed(state_.elapsed);
        }
        drawLane(lane, text, laneTextSize);
    }
}

void Race::redrawLanes(int sizePercent) {
    for (int lane = 0; lane < laneCount; ++lane) {
        drawLane(lane, laneText_[lane].empty() ? zeroTime() : laneText_[lane], sizePercent);
    }
}

void Race::drawLane(int lane, const std::string& text, int sizePercent) {
    laneText_[lane] = text;
    display_.drawLedText(lanePanelId(lane), lane, text, laneColour, sizePercent, noOutline);
}

}  // namespace zanto
