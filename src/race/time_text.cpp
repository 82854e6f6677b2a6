/*
 * Turns clock readings and running times into the texts used for races, and moves a wall-clock
 * reading by whole milliseconds. Mask formatting runs in two steps: findField splits the mask into
 * prefix, number field and suffix, then formatNumber rounds once to a scaled integer and builds
 * the digits from that integer alone. formatElapsed rounds to hundredths before it picks a form,
 * and reuses the mask code for the seconds. The functions keep no state between calls, so they can
 * be called in any order.
 */
#include "race/time_text.h"

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "led/rounding.h"
#include "log/clock_texts.h"

namespace zanto {

namespace {

// The numeric part of a mask and what surrounds it.
struct MaskField {
    std::size_t begin = 0;
    std::size_t end = 0;  // one past the field; begin == end when the mask has no field
    int integerPositions = 0;
    int decimalPositions = 0;
    bool hasPoint = false;
    bool hasSign = false;
    char fill = ' ';

    int width() const {
        return integerPositions + (hasPoint ? 1 + decimalPositions : 0) + (hasSign ? 1 : 0);
    }
};

// A point counts as part of the number only when a "#" follows it, so a full stop in the text
// around the field is copied like any other character.
bool startsDigits(std::string_view mask, std::size_t i) {
    if (i >= mask.size()) {
        return false;
    }
    return mask[i] == '#' || (mask[i] == '.' && i + 1 < mask.size() && mask[i + 1] == '#');
}

// The fill mark needs a character to fill with and then digits. In "*0.##" the "*" is at 0, the
// fill "0" at 1, and ".#" at 2 starts the digits; a lone "*" stays plain text.
bool startsFill(std::string_view mask, std::size_t i) {
    return i + 1 < mask.size() && mask[i] == '*' && startsDigits(mask, i + 2);
}

bool startsSign(std::string_view mask, std::size_t i) {
    return i < mask.size() && mask[i] == '+' &&
           (startsDigits(mask, i + 1) || startsFill(mask, i + 1));
}

// Finds the first number field of the mask. "*0.##" gives fill '0', two integer positions and two
// decimals, hence a width of 5. Without a field, begin and end both stop at the mask's size, so
// the whole mask becomes prefix.
MaskField findField(std::string_view mask) {
    MaskField field;
    std::size_t i = 0;
    while (i < mask.size() && !startsSign(mask, i) && !startsFill(mask, i) &&
           !startsDigits(mask, i)) {
        ++i;
    }
    field.begin = i;
    if (startsSign(mask, i)) {
        field.hasSign = true;
        ++i;
    }
    if (startsFill(mask, i)) {
        field.fill = mask[i + 1];
        // The "*" and its fill character take up two places in the mask, so they count as two
        // digit positions and the result lines up with the mask.
        field.integerPositions += 2;
        i += 2;
    }
    while (i < mask.size() && mask[i] == '#') {
        ++field.integerPositions;
        ++i;
    }
    if (startsDigits(mask, i) && mask[i] == '.') {
        field.hasPoint = true;
        ++i;
        while (i < mask.size() && mask[i] == '#') {
            ++field.decimalPositions;
            ++i;
        }
    }
    // The search ends here, so a second group of "#" further on is copied as text.
    field.end = i;
    return field;
}

// All digits come from one scaled integer, so the whole part and the decimals cannot disagree
// after rounding. For "##.##" and 7.5 the unit is 100, scaled is 750, the body is "7.50", and one
// blank in front brings it to the width of 5.
std::string formatNumber(const MaskField& field, long double number) {
    std::uint64_t unit = 1;
    for (int i = 0; i < field.decimalPositions; ++i) {
        unit *= 10;
    }
    // One rounding, on the product formed in long double from the value as given.
    const std::int64_t scaled = roundHalfEven(number * static_cast<long double>(unit));
    // Judged after rounding, so a value that rounds to zero carries no minus.
    const bool negative = scaled < 0;
    // The subtraction is done in unsigned arithmetic because negating the lowest 64-bit value as a
    // signed number would overflow.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);

    std::string body = std::to_string(magnitude / unit);
    if (field.hasPoint) {
        std::string decimals = std::to_string(magnitude % unit);
        body += '.';
        // Puts back the zeros that to_string drops after the point: 3.05 leaves a remainder of 5,
        // which needs one zero to become "05". A field with a point has at least one decimal, and
        // the remainder is below the unit, so this length never goes below zero.
        body.append(static_cast<std::size_t>(field.decimalPositions) - decimals.size(), '0');
        body += decimals;
    }
    if (field.hasSign) {
        body.insert(body.begin(), negative ? '-' : '+');
    } else if (negative) {
        body.insert(body.begin(), '-');
    }

    const auto width = static_cast<std::size_t>(field.width());
    // The fill goes in front of the sign, which stays next to the digits: "+##" with 5 gives "
    // +5". A longer body is left whole.
    if (body.size() < width) {
        body.insert(0, width - body.size(), field.fill);
    }
    return body;
}

}  // namespace

std::int64_t millisecondOfDay(const platform::LocalTime& t) {
    return std::int64_t{t.hour} * 3'600'000 + std::int64_t{t.minute} * 60'000 +
           std::int64_t{t.second} * 1'000 + t.millisecond;
}

long double secondsOfReading(std::int64_t milliseconds) {
    return static_cast<long double>(milliseconds) / 1000.0L;
}

long double timeOfDaySeconds(const platform::LocalTime& t) {
    return secondsOfReading(millisecondOfDay(t));
}

// Works on a plain calendar, with no time zone or clock change taken into account. Half a second
// before midnight on 31 December, moved by 1000, becomes 00:00:00.500 on 1 January of the next
// year.
platform::LocalTime movedBy(const platform::LocalTime& t, std::int64_t milliseconds) {
    using namespace std::chrono;
    const sys_days date =
        year{t.year} / month{static_cast<unsigned>(t.month)} / day{static_cast<unsigned>(t.day)};
    const sys_time<std::chrono::milliseconds> moved =
        date + std::chrono::milliseconds{millisecondOfDay(t) + milliseconds};
    // floor goes to the earlier day even for dates before 1970, where a cast would cut towards
    // zero. The time left over is therefore never negative and stays below 24 hours.
    const sys_days movedDate = floor<days>(moved);
    const year_month_day ymd{movedDate};
    const hh_mm_ss<std::chrono::milliseconds> time{moved - movedDate};
    return platform::LocalTime{static_cast<int>(ymd.year()),
                               static_cast<int>(static_cast<unsigned>(ymd.month())),
                               static_cast<int>(static_cast<unsigned>(ymd.day())),
                               static_cast<int>(time.hours().count()),
                               static_cast<int>(time.minutes().count()),
                               static_cast<int>(time.seconds().count()),
                               static_cast<int>(time.subseconds().count())};
}

std::string timeOfDayText(const platform::LocalTime& t) {
    return clockText(t.hour, t.minute, t.second);
}

std::string dateText(const platform::LocalTime& t) {
    char year[16];
    std::snprintf(year, sizeof year, "%04d", t.year);
    return twoDigits(t.month) + '-' + twoDigits(t.day) + '-' + year;
}

std::string isoDateText(const platform::LocalTime& t) {
    char year[16];
    std::snprintf(year, sizeof year, "%04d", t.year);
    // The brackets matter: they make a std::string first. Without them, year + '-' would add a
    // number to a pointer instead of joining text.
    return year + ('-' + twoDigits(t.month)) + '-' + twoDigits(t.day);
}

std::string numberText(long long value) {
    if (value < 0) {
        return std::to_string(value);
    }
    return ' ' + std::to_string(value);
}

std::string formatWithMask(std::string_view mask, long double number) {
    const MaskField field = findField(mask);
    std::string result(mask.substr(0, field.begin));
    if (field.begin != field.end) {
        result += formatNumber(field, number);
    }
    result += mask.substr(field.end);
    return result;
}

std::string formatElapsed(double seconds) {
    constexpr std::int64_t minute = 6'000;
    constexpr std::int64_t hour = 360'000;
    // Rounding comes before the choice of form, so 59.996 seconds becomes 6000 hundredths and
    // shows as "01:00.00", not as "60.00" in the short form.
    std::int64_t hundredths = roundHalfEven(100.0L * static_cast<long double>(seconds));
    if (hundredths < minute) {
        return formatWithMask("   ##.##", static_cast<long double>(hundredths) / 100.0L);
    }
    // The panel has room for minutes only: the hour count is dropped.
    hundredths -= hour * (hundredths / hour);
    // For 3725.5 seconds, 372550 hundredths lose one hour and leave 12550: 2 minutes and a rest of
    // 550, shown as "02:05.50".
    const std::int64_t minutes = hundredths / minute;
    const std::int64_t rest = hundredths - minute * minutes;
    return twoDigits(static_cast<int>(minutes)) + ':' +
           formatWithMask("*0.##", static_cast<long double>(rest) / 100.0L);
}

std::string startLineText(const platform::LocalTime& t) {
    // The log wants day-month-year; dateText gives month-day-year, so its pieces are reordered.
    const std::string date = dateText(t);
    // The cuts rely on fixed places in "MM-DD-YYYY": "03-14-2003" gives "14-", then "03-", then
    // "2003".
    return "Start>" + date.substr(3, 3) + date.substr(0, 3) + date.substr(6, 4) + ' ' +
           timeOfDayText(t);
}

}  // namespace zanto
