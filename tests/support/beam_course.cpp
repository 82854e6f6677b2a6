/*
 * Works out a light-barrier signal from the times the beam is broken, and reads the stop times
 * back out of a log for comparison.
 */
#include "beam_course.h"

#include <cstdlib>
#include <sstream>

namespace zanto::testing {

BeamCourse BeamCourse::withGaps(std::int64_t firstMs, int crossingMs,
                                const std::vector<int>& gapsMs) {
    BeamCourse course;
    course.crossingMs = crossingMs;
    course.breaksMs.push_back(firstMs);
    for (int gap : gapsMs) {
        // Breaks at 1000 with a crossing of 150 and a gap of 300 put the next at 1450.
        course.breaksMs.push_back(course.breaksMs.back() + crossingMs + gap);
    }
    return course;
}

std::uint16_t BeamCourse::x(std::int64_t ms) const {
    for (std::int64_t breakMs : breaksMs) {
        if (ms >= breakMs && ms < breakMs + crossingMs) {
            return brokenX;
        }
    }
    return clearX;
}

std::vector<int> stopTimesInHundredths(const std::string& log) {
    std::vector<int> times;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        // The time fills columns 9 to 16, so a shorter line can't hold one.
        if (!line.starts_with("STOP") || line.size() < 17) {
            continue;
        }
        // "STOPnnn] " then "   ss.hh" (below a minute, all these races are)
        const double seconds = std::strtod(line.substr(9, 8).c_str(), nullptr);
        // The cast cuts towards zero, so half a unit is added away from zero first, for negative
        // times too.
        times.push_back(static_cast<int>(seconds * 100 + (seconds < 0 ? -0.5 : 0.5)));
    }
    return times;
}

}  // namespace zanto::testing
