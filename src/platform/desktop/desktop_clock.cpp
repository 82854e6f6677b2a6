/*
 * Takes wall time from Qt and elapsed time from the standard steady clock, which a change of the
 * system's date leaves alone.
 */
#include "platform/desktop/desktop_clock.h"

#include <QDateTime>
#include <thread>

namespace zanto::platform::desktop {

LocalTime DesktopClock::localTime() const {
    // Date and time come from one reading, so midnight cannot fall between them.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return LocalTime{date.year(),   date.month(),  date.day(), time.hour(),
                     time.minute(), time.second(), time.msec()};
}

std::int64_t DesktopClock::monotonicMs() const {
    // The cast drops fractions: 1.9 ms counts as 1.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 origin_)
        .count();
}

void DesktopClock::sleepMs(int milliseconds) {
    // Zero or less returns at once.
    if (milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

}  // namespace zanto::platform::desktop
