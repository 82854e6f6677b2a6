#include "log/clock_texts.h"

#include <cstdio>

namespace zanto {

std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string isoDateText(int year, int month, int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", year);
    return text + ("-" + twoDigits(month)) + "-" + twoDigits(day);
}

std::string clockText(int hour, int minute, int second) {
    return twoDigits(hour) + ':' + twoDigits(minute) + ':' + twoDigits(second);
}

}  // namespace zanto
