#pragma once
// A time stamp: a date and a time of day, in UTC or in local time, kept with
// the instant as seconds since 1970-01-01 00:00:00 UTC. The seconds are
// 32-bit: an instant outside that range gives a stamp that is not valid.
#include <cstdint>
#include <string>

#include "Clock.h"

namespace KvelSys {

class DateTime {
public:
    DateTime() = default;
    // Seconds from the fields read as UTC or as local time.
    DateTime(const Date& date, const Time& time, bool isUTC);
    // As UTC; negative seconds give a stamp that is not valid.
    explicit DateTime(int32_t seconds);

    // The current second in local representation.
    static DateTime Now();

    bool IsValid() const { return fSeconds != -1; }
    Date GetDate() const { return fDate; }
    Time GetTime() const { return fTime; }
    bool IsUTC() const { return fIsUTC; }
    int32_t GetSeconds() const { return fSeconds; }

    // Splits the instant again in the other representation (milliseconds kept).
    void SetUTC(bool isUTC);
    static DateTime ConvertedCopy(const DateTime& stamp, bool isUTC);

    // The local zone's standard offset east of UTC at this instant, in
    // seconds, daylight-saving time not included.
    double GetUTCOffset() const;
    // b - a in seconds, to the millisecond.
    static double SecondsBetween(const DateTime& a, const DateTime& b);

    // "YYYY-MM-DDThh:mm:ssZ"; anything else gives a stamp that is not valid.
    static DateTime ParseISO8601(const std::string& text);
    // Empty for a stamp that is not valid; milliseconds are dropped.
    std::string FormatISO8601() const;

private:
    void Split();

    Date fDate;
    Time fTime;
    bool fIsUTC = true;
    int32_t fSeconds = -1;
};

// Instants, to the millisecond; a stamp that is not valid is before every
// valid one.
bool operator<(const DateTime& a, const DateTime& b);
bool operator>(const DateTime& a, const DateTime& b);
bool operator>=(const DateTime& a, const DateTime& b);

// The local date of now, and of the instant a day before now.
Date Today();
Date Yesterday();

// A start and a length in whole seconds; empty (no start, length -1) unless
// both stamps are valid and the first is earlier than the second.
class TimeInterval {
public:
    TimeInterval() = default;
    TimeInterval(const DateTime& first, const DateTime& second);

    const DateTime& GetStart() const { return fStart; }
    const Duration& GetLength() const { return fLength; }
    bool IsEmpty() const { return !fLength.IsValid(); }

private:
    DateTime fStart;
    Duration fLength;
};

}  // namespace KvelSys
