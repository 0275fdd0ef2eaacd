#pragma once
// The engine's date and time: an instant kept as UTC fields, together with
// the time zone the date came with (from a PDF date string, or the
// machine's zone). Output in PDF form and for display converts the instant
// back into that recorded zone.
//
// Fields set from outside are normalised: values out of range carry into
// the neighbouring fields (minute -30 borrows an hour, 30 February is 2
// March). Normalising works on the UTC calendar alone, so neither the
// machine's time zone nor its daylight-saving rules can move a date.
#include <cstdint>
#include <ctime>

class GBuffer;
class GString;

class GDate {
public:
    // Without `now`: 1 January 1980, 00:00:00, zone +00:00. With it: the
    // current time, with the machine's current offset from UTC as its zone
    // (the defaults stay when the clock cannot be read).
    explicit GDate(bool now = false);
    // Without `utc` the fields are the machine's local time and are turned
    // into UTC first. The zone becomes the machine's current offset.
    GDate(int32_t day, int32_t month, int32_t year, int32_t hour, int32_t minute, int32_t second, bool utc);
    // As above at 12:00:00.
    GDate(int32_t day, int32_t month, int32_t year, bool utc);
    // The fields are the local time of the zone given by its sign (+1 ahead
    // of UTC, -1 behind), hours and minutes; that zone is recorded.
    GDate(int32_t day, int32_t month, int32_t year, int32_t hour, int32_t minute, int32_t second, int32_t zoneSign,
          int32_t zoneHours, int32_t zoneMinutes);
    GDate(const GDate& other);
    GDate& operator=(const GDate& other);

    // As the constructor of the same arguments; the recorded zone stays.
    void Set(int32_t day, int32_t month, int32_t year, int32_t hour, int32_t minute, int32_t second, bool utc);

    // Compares the instants (year, month, day, hour, minute, second of the
    // UTC fields): -1, 0 or 1. The recorded zones play no part.
    int32_t Compare(const GDate& other) const;
    bool operator==(const GDate& other) const;
    bool operator!=(const GDate& other) const { return !(*this == other); }

    // The UTC fields as a broken-down time (month 0 to 11, years since 1900,
    // daylight saving unknown), and back: FromTm copies the fields as they
    // are, without normalising, and keeps the zone.
    void ToTm(struct tm& out) const;
    void FromTm(const struct tm& in);

    // "D:YYYYMMDDHHmmSS+HH'mm'" (or "-HH'mm'") in the recorded zone, or
    // "D:YYYYMMDDHHmmSSZ" when the zone's offset is zero.
    void ToPDFString(GBuffer& out) const;
    // Reads a PDF date string: 0 when rejected (the date is unchanged), 1
    // when read, 2 when read as the year-2000 form "19100..." (a year
    // printed as "19" followed by the years since 1900).
    int32_t ParsePDFDate(const GBuffer& text);

    // The date and the time for display, in the recorded zone unless `utc`.
    // An empty format takes text 2413 ("%2 %1, %3": day, month name, year)
    // or 2414 ("%3:%2:%1": seconds, minutes, hours, two digits each).
    void FormatDate(GString& out, bool utc, const GString& format) const;
    void FormatTime(GString& out, bool utc, const GString& format) const;

    int32_t Day() const { return fDay; }
    int32_t Month() const { return fMonth; }
    int32_t Year() const { return fYear; }
    int32_t Hour() const { return fHour; }
    int32_t Minute() const { return fMinute; }
    int32_t Second() const { return fSecond; }
    int32_t ZoneSign() const { return fZoneSign; }
    int32_t ZoneHours() const { return fZoneHours; }
    int32_t ZoneMinutes() const { return fZoneMinutes; }

    // The machine's offset from UTC at this moment: sign +1 (ahead, or no
    // offset) or -1, hours and minutes. +0:00 when it cannot be read.
    static void LocalOffset(int32_t& sign, int32_t& hours, int32_t& minutes);
    // Turns fields of the machine's local time into UTC fields, with the
    // daylight saving in force at that time; unchanged on failure.
    static void LocalToUTC(int32_t& day, int32_t& month, int32_t& year, int32_t& hour, int32_t& minute,
                           int32_t& second);
    // Turns UTC fields into the local time of the given zone; unchanged on
    // failure.
    static void UTCToZone(int32_t& day, int32_t& month, int32_t& year, int32_t& hour, int32_t& minute,
                          int32_t& second, int32_t sign, int32_t hours, int32_t minutes);

private:
    void Store(int32_t day, int32_t month, int32_t year, int32_t hour, int32_t minute, int32_t second);
    void ZoneFields(bool utc, int32_t& day, int32_t& month, int32_t& year, int32_t& hour, int32_t& minute,
                    int32_t& second) const;

    int32_t fDay;
    int32_t fMonth;
    int32_t fYear;
    int32_t fHour;
    int32_t fMinute;
    int32_t fSecond;
    int32_t fZoneSign;
    int32_t fZoneHours;
    int32_t fZoneMinutes;
};
