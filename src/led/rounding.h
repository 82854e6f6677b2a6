#pragma once

#include <cmath>
#include <cstdint>

namespace zanto {

// Every conversion of a fractional value to a whole number goes to the nearest one, and a value
// exactly half-way goes to the even one (2.5 gives 2, 3.5 gives 4). Works in extended precision
// so that the caller's long double products keep their last bits.
inline std::int64_t roundHalfEven(long double value) {
    const long double floor = std::floor(value);
    const long double fraction = value - floor;
    auto whole = static_cast<std::int64_t>(floor);
    if (fraction > 0.5L || (fraction == 0.5L && (whole % 2 != 0))) {
        ++whole;
    }
    return whole;
}

}  // namespace zanto
