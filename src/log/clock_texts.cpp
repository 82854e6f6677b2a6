#include "log/clock_texts.h"

namespace zanto {

// By hand rather than by printf: a start line of every race of an archive passes here.
std::string twoDigits(int value) {
    if (value < 0 || value > 99) {
        return std::to_string(value);
    }
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

std::string isoDateText(int year, int month, int day) {
    std::string text = std::to_string(year);
    if (year >= 0 && year < 1000) {
        text.insert(0, 4 - text.size(), '0');
    }
    return text + '-' + twoDigits(month) + '-' + twoDigits(day);
}

std::string clockText(int hour, int minute, int second) {
    return twoDigits(hour) + ':' + twoDigits(minute) + ':' + twoDigits(second);
}

}  // namespace zanto
