#pragma once
// The process clock, a calendar date and a time of day.
#include <cstdint>

namespace KvelSys {

// Milliseconds since the process started, on the monotonic clock (so time
// passes also while the process waits); wraps after about 49 days.
uint32_t GetMilliseconds();

// A calendar date; not valid, and all zero, unless the constructor's fields
// name a day of the calendar.
class Date {
public:
    Date() = default;
    Date(int32_t year, int32_t month, int32_t day);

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

private:
    int32_t fValue = -1;
};

}  // namespace KvelSys
