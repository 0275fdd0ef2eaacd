#include "Clock.h"

#include <ctime>

#include "platform/PlatformClock.h"

namespace KvelSys {

namespace {

const double gProcessStart = ovplatform::ClockSeconds();

}  // namespace

uint32_t GetMilliseconds() {
    const double elapsed = ovplatform::ClockSeconds() - gProcessStart;
    if (elapsed <= 0) return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(elapsed * 1000.0));
}

Date::Date(int32_t year, int32_t month, int32_t day) {
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || year > 9999) return;
    // The calendar itself decides: a day past the month's end comes back
    // normalised into the next month.
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = 12;
    const time_t instant = timegm(&fields);
    std::tm back{};
    if (gmtime_r(&instant, &back) == nullptr) return;
    if (back.tm_year != year - 1900 || back.tm_mon != month - 1 || back.tm_mday != day) return;
    fYear = year;
    fMonth = month;
    fDay = day;
    fValid = true;
}

Time::Time(int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds) {
    if (hours < 0 || minutes < 0 || seconds < 0 || milliseconds < 0) return;
    if (hours > 23 || minutes > 59 || seconds > 59 || milliseconds > 999) return;
    fValue = ((hours * 60 + minutes) * 60 + seconds) * 1000 + milliseconds;
}

}  // namespace KvelSys
