/*
 * Writes times and dates as text. Times are split into a sign and an unsigned magnitude, since -5
 * divided by 100 is 0 and would lose its minus.
 */
#include "results/result_texts.h"

#include <cstdio>

namespace zanto {

namespace {

std::uint64_t magnitudeOf(std::int64_t value) {
    // Negating after the conversion to unsigned also works for the smallest int64, whose positive
    // value does not fit in the signed type.
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

}  // namespace

std::string timeText(std::int64_t hundredths) {
    const std::uint64_t magnitude = magnitudeOf(hundredths);
    const char* sign = hundredths < 0 ? "-" : "";
    char text[48];
    if (magnitude < 6000) {
        std::snprintf(text, sizeof text, "%s%llu.%02llu", sign,
                      static_cast<unsigned long long>(magnitude / 100),
                      static_cast<unsigned long long>(magnitude % 100));
    } else {
        // From 6000 on the minutes come first: 6200 gives 1 minute, 62 % 60 = 2 seconds and 0
        // hundredths, "1:02.00". Minutes are not limited to 59.
        std::snprintf(text, sizeof text, "%s%llu:%02llu.%02llu", sign,
                      static_cast<unsigned long long>(magnitude / 6000),
                      static_cast<unsigned long long>(magnitude / 100 % 60),
                      static_cast<unsigned long long>(magnitude % 100));
    }
    return text;
}

std::string secondsText(std::int64_t hundredths, char decimal) {
    const std::uint64_t magnitude = magnitudeOf(hundredths);
    std::string out = hundredths < 0 ? "-" : "";
    out += std::to_string(magnitude / 100);
    out += decimal;
    out += twoDigits(static_cast<int>(magnitude % 100));
    return out;
}

std::string italianDate(std::string_view isoDate) {
    // Only the length is checked, not the digits.
    if (isoDate.size() != 10) {
        return std::string(isoDate);
    }
    return std::string(isoDate.substr(8, 2)) + "/" + std::string(isoDate.substr(5, 2)) + "/" +
           std::string(isoDate.substr(0, 4));
}

std::string isoDate(const platform::LocalTime& t) {
    return isoDateText(t.year, t.month, t.day);
}

}  // namespace zanto
