#pragma once

#include <string>

namespace zanto {

// The digits of dates and clock times, written once for the log's lines, the archive reader and
// every output made from them.

// "07", "14"; a value outside 0..99 as it is.
std::string twoDigits(int value);
// "2003-03-14": the day of a race as the results name it.
std::string isoDateText(int year, int month, int day);
// "10:25:07", 24-hour clock.
std::string clockText(int hour, int minute, int second);

}  // namespace zanto
