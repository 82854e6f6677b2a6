#include "race/time_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

namespace zanto {
namespace {

platform::LocalTime at(int year, int month, int day, int hour, int minute, int second,
                       int millisecond = 0) {
    return platform::LocalTime{year, month, day, hour, minute, second, millisecond};
}

TEST(TimeOfDaySeconds, IsTheMillisecondCountInExtendedPrecision) {
    struct Row {
        platform::LocalTime time;
        long double seconds;  // the long double nearest the decimal value, not the double
    };
    const Row rows[] = {
        {at(2003, 3, 14, 10, 25, 7, 250), 37507.25L},
        {at(2003, 3, 14, 0, 0, 0, 0), 0.0L},
        {at(2003, 3, 14, 0, 0, 0, 1), 0.001L},
        {at(2003, 3, 14, 10, 25, 19, 595), 37519.595L},
        {at(2003, 3, 14, 12, 34, 56, 789), 45296.789L},
        {at(2003, 3, 14, 23, 59, 59, 999), 86399.999L},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(timeOfDayText(row.time) + "." + std::to_string(row.time.millisecond));
        EXPECT_EQ(timeOfDaySeconds(row.time), row.seconds);
    }
    // Unrounded: a double could not hold these readings.
    EXPECT_NE(timeOfDaySeconds(at(2003, 3, 14, 10, 25, 19, 595)),
              static_cast<long double>(37519.595));
}

// Multiplying by 0.001 or rounding to double on the way would miss the nearest long double.
TEST(TimeOfDaySeconds, EveryMillisecondIsTheNearestLongDouble) {
    const int hours[] = {0, 9, 17, 23};
    for (int hour : hours) {
        for (int ms = 0; ms < 60'000; ++ms) {
            const auto time = at(2003, 3, 14, hour, 59, ms / 1000, ms % 1000);
            char decimal[32];
            std::snprintf(decimal, sizeof decimal, "%d.%03d", hour * 3600 + 59 * 60 + ms / 1000,
                          ms % 1000);
            ASSERT_EQ(timeOfDaySeconds(time), std::stold(decimal)) << decimal;
        }
    }
}

TEST(ClockTexts, PadEachFieldWithZeros) {
    struct Row {
        platform::LocalTime time;
        const char* timeText;
        const char* dateText;
    };
    const Row rows[] = {
        {at(2003, 3, 14, 9, 5, 3), "09:05:03", "03-14-2003"},
        {at(2003, 3, 14, 10, 25, 7), "10:25:07", "03-14-2003"},
        {at(1999, 12, 31, 23, 59, 59), "23:59:59", "12-31-1999"},
        {at(2024, 1, 2, 0, 0, 0), "00:00:00", "01-02-2024"},
        {at(987, 7, 9, 13, 0, 0), "13:00:00", "07-09-0987"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.timeText);
        EXPECT_EQ(timeOfDayText(row.time), row.timeText);
        EXPECT_EQ(dateText(row.time), row.dateText);
    }
}

TEST(NumberText, BlankBeforePositiveMinusBeforeNegative) {
    struct Row {
        long long value;
        const char* text;
    };
    const Row rows[] = {
        {0, " 0"},
        {50, " 50"},
        {255, " 255"},
        {-7, "-7"},
        {-50, "-50"},
        {1234567890123LL, " 1234567890123"},
        {LLONG_MIN, "-9223372036854775808"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(numberText(row.value), row.text);
    }
}

struct MaskRow {
    const char* mask;
    long double number;  // rows are written as double literals: the stored double is the value
    const char* text;
};

void checkMaskRows(const MaskRow* begin, const MaskRow* end) {
    for (const MaskRow* row = begin; row != end; ++row) {
        SCOPED_TRACE(std::string("mask \"") + row->mask + "\" number " +
                     std::to_string(static_cast<double>(row->number)));
        EXPECT_EQ(formatWithMask(row->mask, row->number), row->text);
    }
}

TEST(FormatWithMask, TheProgramsMasks) {
    const MaskRow rows[] = {
        {"#####.##", 0.0, "    0.00"},
        {"##.##", 12.34, "12.34"},
        {"##.##", 5.6, " 5.60"},
        {"##.##", 0.0, " 0.00"},
        {"##.##", 75.3, "75.30"},
        {"##.##", 123.456, "123.46"},
        {"Stop###] ", 1, "Stop  1] "},
        {"Stop###] ", 10, "Stop 10] "},
        {"Stop###] ", 101, "Stop101] "},
        {"Stop###] ", 1234, "Stop1234] "},
        {" +####.## ", 0.76, "    +0.76 "},
        {" +####.## ", 12.3, "   +12.30 "},
        {" +####.## ", 12345.6, " +12345.60 "},
        {" +####.## ", 0.0, "    +0.00 "},
        {" +####.## ", -0.76, "    -0.76 "},
        {" +####.## ", -1234.5, " -1234.50 "},
        {" +####.## ", -12345.6, " -12345.60 "},
        {"   ##.##", 9.99, "    9.99"},
        {"   ##.##", 59.99, "   59.99"},
        {"*0.##", 5.3, "05.30"},
        {"*0.##", 0.5, "00.50"},
        {"*0.##", 59.99, "59.99"},
        {"*0.##", 0.0, "00.00"},
    };
    checkMaskRows(std::begin(rows), std::end(rows));
}

// Half-way is judged on the stored value and goes to the even digit.
TEST(FormatWithMask, RoundsHalfToEvenOnTheStoredValue) {
    const MaskRow rows[] = {
        {"##.##", 0.125, " 0.12"},     // exactly half-way, 2 is even
        {"##.##", 0.375, " 0.38"},     // exactly half-way, 8 is even
        {"##.##", 2.675, " 2.67"},     // stored slightly below 2.675
        {"##.##", 1.005, " 1.00"},     // stored slightly below 1.005
        {"##.##", 12.345, "12.35"},    // stored slightly above 12.345
        {"##.##", 0.004999, " 0.00"},  // just under half a hundredth
        {"##.##", 9.995, " 9.99"},     // stored below: no carry into a third digit
        {"##.##", 99.996, "100.00"},   // carry widens the field
        {"##.##", -0.125, "-0.12"},
        {"##.##", -0.375, "-0.38"},
        {"###", 2.5, "  2"},
        {"###", 3.5, "  4"},
        {"###", 22.5, " 22"},
        {"###", -2.5, " -2"},
        {"#", 0.49, "0"},
    };
    checkMaskRows(std::begin(rows), std::end(rows));
}

TEST(FormatWithMask, SignFillAndLiterals) {
    const MaskRow rows[] = {
        // Without a sign position the minus takes an integer position.
        {"##.##", -0.5, "-0.50"},
        {"##.##", -5.5, "-5.50"},
        {"##.##", -12.34, "-12.34"},
        {"#####.##", -85900.0, "-85900.00"},
        // A value that rounds to zero is not negative any more.
        {"##.##", -0.001, " 0.00"},
        {" +####.## ", -0.001, "    +0.00 "},
        // Fill stays on the left of the sign and digits.
        {"*x###", 42, "xxx42"},
        {"+*x##.#", 1.25, "xxx+1.2"},
        {"*0.##", -0.5, "-0.50"},
        {"*0###", -7, "000-7"},
        // No decimal positions means no point; a point not before "#" is a literal.
        {"##.", 7.4, " 7."},
        {"###", 0.0, "  0"},
        {"[###]", -3, "[ -3]"},
        {".##", 0.5, "0.50"},
        {".##", 0.25, "0.25"},
        // Characters around the field are copied, including "#"-free text after it.
        {"n=## s", 9, "n= 9 s"},
        {"no field", 12, "no field"},
        // Only the first field is filled.
        {"## ##", 3, " 3 ##"},
    };
    checkMaskRows(std::begin(rows), std::end(rows));
}

TEST(FormatElapsed, ShortAndLongForms) {
    struct Row {
        double seconds;
        const char* text;
    };
    // clang-format off
    const Row rows[] = {
        {0.0, "    0.00"},
        {0.125, "    0.12"},
        {0.375, "    0.38"},
        {9.994, "    9.99"},
        {12.345, "   12.35"},     // stored slightly above: 1,235 hundredths
        {59.99, "   59.99"},
        {59.994, "   59.99"},
        {59.995, "   59.99"},     // stored slightly below: 5,999 hundredths, still short
        {59.996, "01:00.00"},     // rounds up to 6,000: the long form
        {60.0, "01:00.00"},
        {61.5, "01:01.50"},
        {125.07, "02:05.07"},
        {600.0, "10:00.00"},
        {605.3, "10:05.30"},
        {1200.0, "20:00.00"},
        {3599.99, "59:59.99"},
        {3599.995, "59:59.99"},
        {3600.0, "00:00.00"},
        {3659.99, "00:59.99"},
        {3725.4, "02:05.40"},
        {7200.0, "00:00.00"},
        {86399.999, "00:00.00"},  // 8,640,000 hundredths is a whole number of hours
        {-0.004, "    0.00"},
        {-0.5, "   -0.50"},
        {-12.34, "   -12.34"},    // the minus needs a third integer position
        {-85900.0, "   -85900.00"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(formatElapsed(row.seconds), row.text);
    }
}

// Panels have room for eight characters, so no non-negative time may widen the text.
TEST(FormatElapsed, NonNegativeTimesAreEightCharacters) {
    for (long ms = 0; ms < 90'000'000; ms += 997) {
        const double seconds = static_cast<double>(ms / 1000.0L);
        ASSERT_EQ(formatElapsed(seconds).size(), 8u) << seconds;
    }
}

TEST(StartLineText, DayMonthYearThenTime) {
    struct Row {
        platform::LocalTime time;
        const char* text;
    };
    const Row rows[] = {
        {at(2003, 3, 14, 10, 25, 7), "Start>14-03-2003 10:25:07"},
        {at(1999, 12, 31, 23, 59, 59), "Start>31-12-1999 23:59:59"},
        {at(2024, 1, 2, 0, 0, 0, 999), "Start>02-01-2024 00:00:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const std::string line = startLineText(row.time);
        EXPECT_EQ(line, row.text);
        EXPECT_EQ(line.size(), 25u);
    }
}

// The wall clock moved back to an input's moment, or on, across days, months and years.
TEST(MovedBy, CarriesIntoDaysMonthsAndYears) {
    struct Row {
        platform::LocalTime from;
        std::int64_t milliseconds;
        platform::LocalTime to;
    };
    const Row rows[] = {
        {at(2003, 3, 14, 10, 25, 7, 500), -1'200, at(2003, 3, 14, 10, 25, 6, 300)},
        {at(2004, 3, 1, 0, 0, 0, 100), -200, at(2004, 2, 29, 23, 59, 59, 900)},
        {at(2003, 3, 1, 0, 0, 0, 0), -1, at(2003, 2, 28, 23, 59, 59, 999)},
        {at(2004, 1, 1, 0, 0, 0, 50), -100, at(2003, 12, 31, 23, 59, 59, 950)},
        {at(2003, 12, 31, 23, 59, 59, 950), 100, at(2004, 1, 1, 0, 0, 0, 50)},
        {at(2003, 3, 14, 10, 25, 7, 500), -90'061'000, at(2003, 3, 13, 9, 24, 6, 500)},
        {at(2003, 3, 14, 10, 25, 7, 500), 0, at(2003, 3, 14, 10, 25, 7, 500)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.milliseconds);
        EXPECT_EQ(movedBy(row.from, row.milliseconds), row.to);
    }
}

// A stop line is the label, the running time and, from the second stop on, the gap to the
// previous stop formed in long double from the two stored times.
TEST(StopLinePieces, MakeTheLoggedLines) {
    struct Row {
        int number;
        double elapsed;
        double previous;  // negative: first stop, no gap
        const char* line;
    };
    const Row rows[] = {
        {1, 12.34, -1, "Stop  1]    12.34"},
        {2, 13.10, 12.34, "Stop  2]    13.10    +0.76 "},
        {11, 62.00, 13.10, "Stop 11] 01:02.00   +48.90 "},
        {3, 12.356, 12.344,
         "Stop  3]    12.36    +0.01 "},  // gap of the stored times, not of the texts
        {101, 4000.5, 3999.0, "Stop101] 06:40.50    +1.50 "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        std::string line = formatWithMask("Stop###] ", row.number) + formatElapsed(row.elapsed);
        if (row.previous >= 0) {
            const long double gap = static_cast<long double>(row.elapsed) - row.previous;
            line += formatWithMask(" +####.## ", gap);
        }
        EXPECT_EQ(line, row.line);
    }
}

}  // namespace
}  // namespace zanto
