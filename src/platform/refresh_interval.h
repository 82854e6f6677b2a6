#pragma once

#include <cmath>

namespace zanto::platform {

// Whole milliseconds between two pictures of a screen refreshing `hz` times a second, rounded
// up (17 for 60 Hz) so that nothing is drawn more often than the screen shows it; a rate that
// is not known (0 or less) is taken as 60 Hz.
inline int refreshIntervalMs(double hz) {
    const double rate = hz > 0.0 ? hz : 60.0;
    return static_cast<int>(std::ceil(1000.0 / rate));
}

}  // namespace zanto::platform
