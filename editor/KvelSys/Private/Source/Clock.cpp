/*
 * Measures the time since process start and does the arithmetic behind dates, times of day and
 * durations, including their text forms. A date is checked by sending its fields through
 * UtcToSeconds and is accepted only when they come back unchanged. Times and durations are single
 * integers, in milliseconds and in seconds, built by multiplication and split again by division.
 * Bad input raises no error: constructors return early with the defaults in place and parsers
 * return a default object, so callers find out through IsValid.
 */
#include "Clock.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <limits>

#include "platform/PlatformClock.h"

namespace KvelSys {

namespace {

const double gProcessStart = ovplatform::ClockSeconds();

}  // namespace

uint32_t GetMilliseconds() {
    const double elapsed = ovplatform::ClockSeconds() - gProcessStart;
    if (elapsed <= 0) return 0;
    // The step through 64 bits makes the wrap well defined, since a double too large for uint32_t
    // must not be cast to it directly: 4294967296 ms becomes 0.
    return static_cast<uint32_t>(static_cast<uint64_t>(elapsed * 1000.0));
}

int32_t UtcToSeconds(std::tm& fields) {
    fields.tm_isdst = 0;
    // timegm rewrites the fields even when the result is then refused, which the Date constructor
    // relies on for its comparison. The last instant accepted is 2038-01-19T03:14:07Z, 2147483647.
    const time_t instant = timegm(&fields);
    if (instant < 0 || instant > std::numeric_limits<int32_t>::max()) return -1;
    return static_cast<int32_t>(instant);
}

void GetUTCTimeStamp(char (&buffer)[kUTCTimeStampSize]) {
    const time_t now = std::time(nullptr);
    std::tm fields{};
    gmtime_r(&now, &fields);
    // Each field bounded to its digits (which the fields of a time always
    // fit), so that the stamp is known to fit the buffer.
    const auto digits = [](int value, unsigned bound) { return static_cast<unsigned>(value) % bound; };
    std::snprintf(buffer, sizeof(buffer), "%04u-%02u-%02uT%02u:%02u:%02uZ", digits(fields.tm_year + 1900, 10000),
                  digits(fields.tm_mon + 1, 100), digits(fields.tm_mday, 100), digits(fields.tm_hour, 100),
                  digits(fields.tm_min, 100), digits(fields.tm_sec, 100));
}

Date::Date(int32_t year, int32_t month, int32_t day) {
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1900 || year > 2100) return;
    // The calendar itself decides: a day past the month's end comes back
    // normalised into the next month.
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    if (UtcToSeconds(fields) < 0) return;
    // 31 April comes back as 1 May, so tm_mon is 4 instead of 3 and the date stays blank.
    if (fields.tm_year != year - 1900 || fields.tm_mon != month - 1 || fields.tm_mday != day) return;
    fYear = year;
    fMonth = month;
    fDay = day;
    fValid = true;
}

int32_t Date::DayOfWeek() const {
    static const int32_t kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const int64_t year = fYear;
    const bool leap = (year % 400 == 0) || (year % 4 == 0 && year % 100 != 0);
    int64_t dayOfYear = fDay;
    if (fMonth >= 1 && fMonth <= 12) dayOfYear += kDaysBefore[fMonth - 1] + (leap && fMonth >= 3 ? 1 : 0);
    // For 2000-01-01 this is 1 + 730000 + 4 + 499 - 19 - 730479 = 6, a Saturday. Earlier years can
    // make the sum negative, and % keeps that sign: 1970-01-01 gives -3, which the next step lifts
    // to 4, Thursday.
    int64_t day = (dayOfYear + 365 * year + (year - 1) / 400 + (year - 1) / 4 - (year - 1) / 100 - 730479) % 7;
    if (day < 0) day += 7;
    return static_cast<int32_t>(day);
}

bool DatesEqual(const Date& a, const Date& b) {
    return a.GetYear() == b.GetYear() && a.GetMonth() == b.GetMonth() && a.GetDay() == b.GetDay();
}

bool DatesDiffer(const Date& a, const Date& b) { return !DatesEqual(a, b); }

bool DateNotBefore(const Date& a, const Date& b) {
    const auto key = [](const Date& d) {
        // Decimal places keep the fields apart, so 2024-03-09 becomes 20240309; a blank date has
        // key 0 and sorts before every valid one.
        return static_cast<int64_t>(d.GetYear()) * 10000 + static_cast<int64_t>(d.GetMonth()) * 100 + d.GetDay();
    };
    return key(a) >= key(b);
}

Time::Time(int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds) {
    if (hours < 0 || minutes < 0 || seconds < 0 || milliseconds < 0) return;
    if (hours > 23 || minutes > 59 || seconds > 59 || milliseconds > 999) return;
    fValue = ((hours * 60 + minutes) * 60 + seconds) * 1000 + milliseconds;
}

Time Time::FromText(const std::string& text) {
    long hours = 0, minutes = 0, seconds = 0;
    if (std::sscanf(text.c_str(), "%02ld:%02ld:%02ld", &hours, &minutes, &seconds) != 3) return Time();
    // Each field takes at most two characters but has no upper limit of its own: 99:00:00 gives
    // 356400000, which is stored and which IsValid then rejects.
    const int64_t count = static_cast<int64_t>(hours) * 3600000 + static_cast<int64_t>(minutes) * 60000 +
                          static_cast<int64_t>(seconds) * 1000;
    if (count < std::numeric_limits<int32_t>::min() || count > std::numeric_limits<int32_t>::max()) return Time();
    return Time(static_cast<int32_t>(count));
}

std::string Time::ToText() const {
    char text[40];
    std::snprintf(text, sizeof(text), "%02" PRId32 ":%02" PRId32 ":%02" PRId32, GetHours(), GetMinutes(),
                  GetSeconds());
    return text;
}

Duration Duration::FromText(const std::string& text) {
    long years = 0, months = 0, days = 0, hours = 0, minutes = 0, seconds = 0;
    if (std::sscanf(text.c_str(), "P%04ld-%02ld-%02ldT%02ld:%02ld:%02ld", &years, &months, &days, &hours, &minutes,
                    &seconds) != 6)
        return Duration();
    // Each field has at most four digits, so the sum fits 64 bits.
    const int64_t count = static_cast<int64_t>(seconds) + static_cast<int64_t>(minutes) * 60 +
                          static_cast<int64_t>(hours) * 3600 + static_cast<int64_t>(days) * 86400 +
                          static_cast<int64_t>(months) * 2592000 + static_cast<int64_t>(years) * 31104000;
    // The upper bound falls in year 69 of 360 days, so P0070-00-00T00:00:00 gives -1.
    // P0001-02-03T04:05:06 gives 36561906.
    if (count < 0 || count > std::numeric_limits<int32_t>::max()) return Duration();
    return Duration(static_cast<int32_t>(count));
}

std::string Duration::ToText() const {
    const int32_t s = fSeconds;
    char text[80];
    // Each remainder drops the larger units before the division. Taking days from s % 2592000
    // works because a year is exactly twelve such months.
    std::snprintf(text, sizeof(text), "P%04" PRId32 "-%02" PRId32 "-%02" PRId32 "T%02" PRId32 ":%02" PRId32 ":%02" PRId32,
                  s / 31104000, s % 31104000 / 2592000, s % 2592000 / 86400, s % 86400 / 3600, s % 3600 / 60, s % 60);
    return text;
}

}  // namespace KvelSys
