#pragma once
// The process clock, a calendar date and a time of day.
#include <cstdint>
#include <ctime>
#include <string>

namespace KvelSys {

// Milliseconds since the process started, on the monotonic clock (so time
// passes also while the process waits); wraps after about 49 days.
uint32_t GetMilliseconds();

// The seconds since 1970 of a broken-down time read as universal time
// (daylight saving ignored), the fields normalised in place; -1 when the
// instant lies outside 32-bit seconds.
int32_t UtcToSeconds(std::tm& fields);

// Writes the current universal time as "YYYY-MM-DDThh:mm:ssZ" and its zero.
constexpr int kUTCTimeStampSize = 21;
void GetUTCTimeStamp(char (&buffer)[kUTCTimeStampSize]);

// A calendar date; not valid, and all zero, unless the constructor's fields
// name a day of the calendar whose midnight (universal time) 32-bit seconds
// since 1970 can hold.
class Date {
public:
    Date() = default;
    Date(int32_t year, int32_t month, int32_t day);

    void Clear() { *this = Date(); }
    // 0 Sunday to 6 Saturday, from the fields as they stand.
    int32_t DayOfWeek() const;

    int32_t GetYear() const { return fYear; }
    int32_t GetMonth() const { return fMonth; }
    int32_t GetDay() const { return fDay; }
    bool IsValid() const { return fValid; }
    bool operator==(const Date& other) const {
        return fYear == other.fYear && fMonth == other.fMonth && fDay == other.fDay;
    }
    bool operator!=(const Date& other) const { return !(*this == other); }

private:
    int32_t fYear = 0;
    int32_t fMonth = 0;
    int32_t fDay = 0;
    bool fValid = false;
};

// A time of day in milliseconds since midnight; -1 when not valid.
class Time {
public:
    Time() = default;
    explicit Time(int32_t milliseconds) : fValue(milliseconds) {}
    // -1 unless hours <= 23, minutes <= 59, seconds <= 59, milliseconds <= 999.
    Time(int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds);

    int32_t GetValue() const { return fValue; }
    int32_t GetHours() const { return fValue / 3600000; }
    int32_t GetMinutes() const { return fValue / 60000 % 60; }
    int32_t GetSeconds() const { return fValue / 1000 % 60; }
    int32_t GetMilliseconds() const { return fValue % 1000; }
    bool IsValid() const { return fValue >= 0 && fValue <= 86399999; }

    // "hh:mm:ss" without a range check (IsValid tells); -1 unless all three
    // numbers are there.
    static Time FromText(const std::string& text);
    // "hh:mm:ss"; the milliseconds are dropped.
    std::string ToText() const;

private:
    int32_t fValue = -1;
};
using TimeOfDay = Time;

bool DatesEqual(const Date& a, const Date& b);
bool DatesDiffer(const Date& a, const Date& b);
// By year, month and day, as they stand.
bool DateNotBefore(const Date& a, const Date& b);

// Whole seconds; -1 when there is none, and every negative count is stored so.
class Duration {
public:
    Duration() = default;
    explicit Duration(int32_t seconds) : fSeconds(seconds < 0 ? -1 : seconds) {}

    int32_t GetValue() const { return fSeconds; }
    int32_t GetMinutes() const { return fSeconds % 3600 / 60; }
    int32_t GetSeconds() const { return fSeconds % 60; }
    bool IsValid() const { return fSeconds != -1; }

    // "PYYYY-MM-DDThh:mm:ss", a year of 360 days and a month of 30; -1 for
    // another form or a total outside the count.
    static Duration FromText(const std::string& text);
    std::string ToText() const;

private:
    int32_t fSeconds = -1;
};

}  // namespace KvelSys
