#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zanto::testing {

// Runners crossing the light barrier: the beam reads high from each break for crossingMs, low
// otherwise. Times are monotonic milliseconds of the fake backend.
struct BeamCourse {
    static constexpr std::uint16_t brokenX = 200 * 256;
    static constexpr std::uint16_t clearX = 10 * 256;

    std::vector<std::int64_t> breaksMs;
    int crossingMs = 150;

    // The first runner breaks the beam at firstMs; each next one breaks it gapMs after the one
    // before has let the light through again.
    static BeamCourse withGaps(std::int64_t firstMs, int crossingMs,
                               const std::vector<int>& gapsMs);

    std::uint16_t x(std::int64_t ms) const;
    std::function<std::uint16_t(std::int64_t)> signal() const {
        return [course = *this](std::int64_t ms) { return course.x(ms); };
    }
};

// The times of the stop lines of a log, in hundredths, in their order.
std::vector<int> stopTimesInHundredths(const std::string& log);

}  // namespace zanto::testing
