#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/native/clock.h"

namespace zanto {

// Milliseconds since local midnight.
std::int64_t millisecondOfDay(const platform::LocalTime& t);

// A clock reading in seconds: whole milliseconds / 1000 in extended precision. It stays unrounded
// until it is stored as a double, so that a difference formed from it keeps its last bits (a
// time on a half hundredth then rounds the way the stored value says).
long double secondsOfReading(std::int64_t milliseconds);

// Seconds since local midnight with millisecond resolution, unrounded as above.
long double timeOfDaySeconds(const platform::LocalTime& t);

// The wall-clock reading `milliseconds` later (earlier when negative), across days, months and
// years.
platform::LocalTime movedBy(const platform::LocalTime& t, std::int64_t milliseconds);

// "HH:MM:SS", 24-hour clock.
std::string timeOfDayText(const platform::LocalTime& t);

// "MM-DD-YYYY".
std::string dateText(const platform::LocalTime& t);
// "YYYY-MM-DD", as the day's files are named.
std::string isoDateText(const platform::LocalTime& t);

// " 50", " 0", "-7": a blank stands where a minus would go.
std::string numberText(long long value);

// Formats one number with a picture mask: "#" digit positions, "." before "#" the decimal point,
// a leading "+" a sign position, a leading "*x" the fill character x (two integer positions);
// everything else is copied. Rounds half-way values to even on the value as given, and widens the
// field to the left rather than dropping digits. Meant for the program's own small numbers: the
// rounded value times 10^decimals must fit in 64 bits.
std::string formatWithMask(std::string_view mask, long double number);

// The running time of a lane: "   ss.hh" below one minute, "mm:ss.hh" within the current hour
// from one minute on. Negative values keep the short form and widen it.
std::string formatElapsed(double seconds);

// "Start>DD-MM-YYYY HH:MM:SS", the first line of a race in the log.
std::string startLineText(const platform::LocalTime& t);

}  // namespace zanto
