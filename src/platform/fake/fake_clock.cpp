/*
 * Keeps wall time as one count of milliseconds and converts it to calendar fields on request. The
 * constructor turns the start date into startMs_, sleeping adds to nowMs_, and localTime splits
 * their sum, so no time zone rule enters.
 */
#include "platform/fake/fake_clock.h"

#include <chrono>

namespace zanto::platform::fake {

namespace {

using namespace std::chrono;

std::int64_t toMs(const LocalTime& t) {
    const sys_days day = year{t.year} / month{static_cast<unsigned>(t.month)} /
                         std::chrono::day{static_cast<unsigned>(t.day)};
    return duration_cast<milliseconds>(day.time_since_epoch()).count() +
           ((t.hour * 60LL + t.minute) * 60LL + t.second) * 1000LL + t.millisecond;
}

}  // namespace

FakeClock::FakeClock(LocalTime start) : startMs_(toMs(start)) {}

LocalTime FakeClock::localTime() const {
    // Flooring to days, unlike truncation, keeps the time of day non-negative even when the sum
    // lies before 1970.
    const sys_time<milliseconds> now{milliseconds{startMs_ + nowMs_}};
    const auto day = floor<days>(now);
    const year_month_day date{day};
    hh_mm_ss<milliseconds> time{now - day};
    return LocalTime{static_cast<int>(date.year()),
                     static_cast<int>(static_cast<unsigned>(date.month())),
                     static_cast<int>(static_cast<unsigned>(date.day())),
                     static_cast<int>(time.hours().count()),
                     static_cast<int>(time.minutes().count()),
                     static_cast<int>(time.seconds().count()),
                     static_cast<int>(time.subseconds().count())};
}

void FakeClock::sleepMs(int milliseconds) {
    // Zero or negative sleeps change nothing, so sleeping cannot turn monotonic time back.
    if (milliseconds > 0) {
        nowMs_ += milliseconds;
    }
}

}  // namespace zanto::platform::fake
