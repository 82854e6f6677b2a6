#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "log/clock_texts.h"
#include "platform/native/clock.h"

namespace zanto {

// The texts of times and dates in each form the results show them: the sheets, the CSV files and
// the live pages all write them from here.

// A stop's time or gap as the panels show it: "12.34", "1:02.00" from a minute on, "-0.05".
std::string timeText(std::int64_t hundredths);
// Seconds with two decimals as a spreadsheet reads them: 7234 gives "72,34" with ','.
std::string secondsText(std::int64_t hundredths, char decimal);
// "2003-03-14" as an Italian reads it, "14/03/2003"; any other text as it is.
std::string italianDate(std::string_view isoDate);
// The day of a clock reading, "2003-03-14".
std::string isoDate(const platform::LocalTime& t);

}  // namespace zanto
