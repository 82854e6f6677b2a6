#include "race/race.h"

namespace zanto {

namespace {

constexpr double secondsPerDay = 86400;

const std::string& zeroTime() {
    static const std::string text = formatWithMask("#####.##", 0);
    return text;
}

}  // namespace

void Race::resetRace(long double at) {
    state_.lastStopped = -1;
    for (int lane = 0; lane < laneCount; ++lane) {
        drawLane(lane, zeroTime(), laneTextSize);
        state_.laneRunning[lane] = 0;
    }
    restartTiming(at);
}

void Race::startRace(long double at) {
    log_.appendLogLine(clock_.startLineTextAt(at));
    state_.lastStopped = -1;
    for (int lane = 0; lane < laneCount; ++lane) {
        state_.laneRunning[lane] = 1;
    }
    restartTiming(at);
    if (afterStart_) {
        afterStart_();
    }
}

void Race::stopNextLane(long double at) {
    const double recorded = elapsedAt(at);
    const std::string time = formatElapsed(recorded);
    const int n = ++state_.lastStopped;
    // Stops beyond the last entry are still logged, but touch no lane.
    if (n < laneRunningEntries) {
        if (n < laneCount && state_.laneRunning[n] == 1) {
            drawLane(n, time, laneTextSize);
        }
        state_.laneRunning[n] = 0;
    }
    std::string line = formatWithMask("Stop###] ", n + 1) + time;
    if (n > 0) {
        const long double gap = static_cast<long double>(recorded) - state_.previousStopTime;
        line += formatWithMask(" +####.## ", gap);
    }
    log_.appendLogLine(line);
    if (n == 0) {
        state_.firstFinisherTime = recorded;
    }
    state_.previousStopTime = recorded;
    if (afterStop_) {
        afterStop_();
    }
}

void Race::stopAllAndAnnounce(long double at) {
    state_.lastStopped = -1;
    for (int lane = 0; lane < laneCount; ++lane) {
        state_.laneRunning[lane] = 0;
    }
    restartTiming(at);
    audio_.say(formatWithMask("##.##", state_.firstFinisherTime));
}

void Race::falseStart(long double at) {
    stopAllAndAnnounce(at);
    audio_.playSound("falsa", platform::sound::async);
}

void Race::restartTiming(long double at) {
    state_.raceStart = static_cast<double>(at);
    state_.previousStopTime = 0;
}

void Race::updateElapsed() {
    state_.elapsed = elapsedAt(clock_.timeOfDaySeconds());
}

bool Race::anyLaneRunning() const {
    for (int lane = 0; lane < laneCount; ++lane) {
        if (state_.laneRunning[lane] == 1) {
            return true;
        }
    }
    return false;
}

double Race::elapsedAt(long double at) const {
    // The reading is not rounded before the subtraction: only the stored result is.
    long double difference = at - state_.raceStart;
    // The race clock never goes back, so only a reading that wrapped at midnight lies half a day
    // before raceStart. A reading in raceStart's own millisecond may lie a rounding below the
    // stored double, and an input made just before the start it was handled after (a stop
    // pressed during the spoken start) lies a little before it: that is no day.
    if (difference < -secondsPerDay / 2) {
        difference += secondsPerDay;
    }
    return static_cast<double>(difference);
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
