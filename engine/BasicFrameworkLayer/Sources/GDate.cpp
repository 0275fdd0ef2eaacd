/*
 * Holds a moment as six UTC fields beside a separately recorded zone, and turns local times, zone
 * times and PDF date text into that form and back. The constructors that take fields, Set and the
 * parser end in Store, which carries out-of-range values by a round trip through timegm and
 * gmtime_r; FromTm writes the fields directly. Text output starts in ZoneFields, which shifts a
 * copy of the fields into the recorded zone, so the stored instant does not move. The conversion
 * helpers write their result only on success, so a failure leaves the caller's fields as they
 * were.
 */
#include "GDate.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GBuffer.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kDateFormatText = 2413;
constexpr int32_t kTimeFormatText = 2414;
// Month 1 to 12 is added to this, so January is text 2401 and December 2412.
constexpr int32_t kMonthNameBase = 2400;

// Years "19100" to "19999", printed by software that wrote the year 2000
// as "19" followed by "100", stand for 2000 to 2899.
constexpr unsigned kYearCorrection = 17100;

struct Fields {
    int32_t day, month, year, hour, minute, second;
};

void Unpack(const Fields& f, int32_t& day, int32_t& month, int32_t& year, int32_t& hour, int32_t& minute,
            int32_t& second) {
    day = f.day;
    month = f.month;
    year = f.year;
    hour = f.hour;
    minute = f.minute;
    second = f.second;
}

bool FitsInt(int64_t v) { return v >= INT_MIN && v <= INT_MAX; }

// The subtraction runs in 64 bits because a year near INT_MIN would overflow 32. Year 2024 becomes
// tm_year 124, and March becomes tm_mon 2.
bool ToBrokenDown(const Fields& f, struct tm& t) {
    const int64_t year = int64_t(f.year) - 1900;
    const int64_t month = int64_t(f.month) - 1;
    if (!FitsInt(year) || !FitsInt(month)) return false;
    t = {};
    t.tm_year = int(year);
    t.tm_mon = int(month);
    t.tm_mday = f.day;
    t.tm_hour = f.hour;
    t.tm_min = f.minute;
    t.tm_sec = f.second;
    t.tm_isdst = -1;
    return true;
}

bool FromBrokenDown(const struct tm& t, Fields& f) {
    const int64_t year = int64_t(t.tm_year) + 1900;
    if (!FitsInt(year)) return false;
    f = {t.tm_mday, t.tm_mon + 1, int32_t(year), t.tm_hour, t.tm_min, t.tm_sec};
    return true;
}

// The instant of UTC fields, out-of-range values carried over. The
// library's own normalisation, on the UTC calendar.
bool UTCInstant(const Fields& f, int64_t& out) {
    struct tm t;
    if (!ToBrokenDown(f, t)) return false;
    t.tm_isdst = 0;
    // A result of -1 is also the valid instant 1969-12-31 23:59:59 UTC. A successful call sets
    // tm_wday to 0 to 6, so only a -1 still standing there means failure.
    t.tm_wday = -1;  // left alone by a failing call
    const time_t r = timegm(&t);
    if (r == time_t(-1) && t.tm_wday == -1) return false;
    out = int64_t(r);
    return true;
}

bool UTCFields(int64_t instant, Fields& f) {
    const time_t t = time_t(instant);
    struct tm b;
    if (!gmtime_r(&t, &b)) return false;
    return FromBrokenDown(b, f);
}

// UTC fields moved by `seconds`; unchanged on failure.
void Shift(Fields& f, int64_t seconds) {
    int64_t instant = 0;
    if (!UTCInstant(f, instant)) return;
    // Tests the room left before adding, since signed overflow is undefined.
    if ((seconds > 0 && instant > INT64_MAX - seconds) || (seconds < 0 && instant < INT64_MIN - seconds)) return;
    Fields out;
    if (UTCFields(instant + seconds, out)) f = out;
}

// The sign covers hours and minutes together: -1, 5, 30 gives -(5 * 60 + 30) * 60 = -19800.
int64_t ZoneSeconds(int32_t sign, int32_t hours, int32_t minutes) {
    return int64_t(sign) * (int64_t(hours) * 60 + minutes) * 60;
}

GString TwoDigits(int32_t value) {
    GString s;
    s.SetInt(value, 2);
    return s;
}

}  // namespace

GDate::GDate(bool now)
    : fDay(1), fMonth(1), fYear(1980), fHour(0), fMinute(0), fSecond(0), fZoneSign(1), fZoneHours(0), fZoneMinutes(0) {
    if (!now) return;
    const time_t current = time(nullptr);
    if (current == time_t(-1)) return;
    Fields f;
    if (!UTCFields(int64_t(current), f)) return;
    // Reached only once the clock has been read and converted; the earlier returns leave the 1980
    // defaults and zone +00:00.
    Store(f.day, f.month, f.year, f.hour, f.minute, f.second);
    LocalOffset(fZoneSign, fZoneHours, fZoneMinutes);
}

GDate::GDate(int32_t day, int32_t month, int32_t year, int32_t hour, int32_t minute, int32_t second, bool utc)
    : GDate() {
    Set(day, month, year, hour, minute, second, utc);
    // Set does not touch the zone, so it is filled in here, with the offset in force now rather
    // than at the given date.
    LocalOffset(fZoneSign, fZoneHours, fZoneMinutes);
}

GDate::GDate(int32_t day, int32_t month, int32_t year, bool utc) : GDate(day, month, year, 12, 0, 0, utc) {}

GDate::GDate(int32_t day, int32_t month, int32_t year, int32_t hour, int32_t minute, int32_t second, int32_t zoneSign,
             int32_t zoneHours, int32_t zoneMinutes)
    : GDate() {
    Fields f = {day, month, year, hour, minute, second};
    // Zone time minus offset is UTC: 10:00 at +02:00 is stored as 08:00. UTCToZone adds the same
    // offset back.
    Shift(f, -ZoneSeconds(zoneSign, zoneHours, zoneMinutes));
    Store(f.day, f.month, f.year, f.hour, f.minute, f.second);
    fZoneSign = zoneSign;
    fZoneHours = zoneHours;
    fZoneMinutes = zoneMinutes;
}

// Copying goes through Store too, so values that FromTm left out of range come out normalised in
// the copy.
GDate::GDate(const GDate& other)
    : fZoneSign(other.fZoneSign), fZoneHours(other.fZoneHours), fZoneMinutes(other.fZoneMinutes) {
    Store(other.fDay, other.fMonth, other.fYear, other.fHour, other.fMinute, other.fSecond);
}

GDate& GDate::operator=(const GDate& other) {
    Store(other.fDay, other.fMonth, other.fYear, other.fHour, other.fMinute, other.fSecond);
    fZoneSign = other.fZoneSign;
    fZoneHours = other.fZoneHours;
    fZoneMinutes = other.fZoneMinutes;
    return *this;
}

void GDate::Set(int32_t day, int32_t month, int32_t year, int32_t hour, int32_t minute, int32_t second, bool utc) {
    // Must come before Store, which treats its arguments as UTC.
    if (!utc) LocalToUTC(day, month, year, hour, minute, second);
    Store(day, month, year, hour, minute, second);
}

void GDate::Store(int32_t day, int32_t month, int32_t year, int32_t hour, int32_t minute, int32_t second) {
    Fields f = {day, month, year, hour, minute, second};
    // Fields the calendar cannot place are kept as they are given.
    int64_t instant = 0;
    // Minute -30 at hour 0 becomes 23:30 of the day before. If the second conversion fails, f
    // still holds the values given.
    if (UTCInstant(f, instant)) UTCFields(instant, f);
    Unpack(f, fDay, fMonth, fYear, fHour, fMinute, fSecond);
}

int32_t GDate::Compare(const GDate& other) const {
    // Listed from the largest unit down, so the first difference decides. This follows time order
    // as long as both dates hold normalised fields.
    const int32_t mine[] = {fYear, fMonth, fDay, fHour, fMinute, fSecond};
    const int32_t theirs[] = {other.fYear, other.fMonth, other.fDay, other.fHour, other.fMinute, other.fSecond};
    for (int i = 0; i < 6; ++i) {
        if (mine[i] != theirs[i]) return mine[i] < theirs[i] ? -1 : 1;
    }
    return 0;
}

bool GDate::operator==(const GDate& other) const { return Compare(other) == 0; }

void GDate::ToTm(struct tm& out) const {
    // Zeroing also leaves tm_wday and tm_yday at 0; they are not worked out from the date.
    out = {};
    out.tm_mday = fDay;
    out.tm_mon = int(int64_t(fMonth) - 1);
    out.tm_year = int(int64_t(fYear) - 1900);
    out.tm_hour = fHour;
    out.tm_min = fMinute;
    out.tm_sec = fSecond;
    out.tm_isdst = -1;
}

void GDate::FromTm(const struct tm& in) {
    fDay = in.tm_mday;
    fMonth = int32_t(int64_t(in.tm_mon) + 1);
    fYear = int32_t(int64_t(in.tm_year) + 1900);
    fHour = in.tm_hour;
    fMinute = in.tm_min;
    fSecond = in.tm_sec;
}

void GDate::ZoneFields(bool utc, int32_t& day, int32_t& month, int32_t& year, int32_t& hour, int32_t& minute,
                       int32_t& second) const {
    Unpack({fDay, fMonth, fYear, fHour, fMinute, fSecond}, day, month, year, hour, minute, second);
    if (!utc) UTCToZone(day, month, year, hour, minute, second, fZoneSign, fZoneHours, fZoneMinutes);
}

void GDate::ToPDFString(GBuffer& out) const {
    int32_t day, month, year, hour, minute, second;
    ZoneFields(false, day, month, year, hour, minute, second);
    char text[96];
    int n;
    // A zero offset takes the "Z" form whatever the sign, so "-00'00'" is not written.
    if (fZoneMinutes > 0 || fZoneHours > 0) {
        // Even if all eight numbers took ten digits, the text would need 80 + 5 characters and a
        // terminator, 86 of the 96 bytes.
        n = snprintf(text, sizeof text, "D:%04u%02u%02u%02u%02u%02u%c%02u'%02u'", unsigned(year), unsigned(month),
                     unsigned(day), unsigned(hour), unsigned(minute), unsigned(second), fZoneSign < 0 ? '-' : '+',
                     unsigned(fZoneHours), unsigned(fZoneMinutes));
    } else {
        n = snprintf(text, sizeof text, "D:%04u%02u%02u%02u%02u%02uZ", unsigned(year), unsigned(month),
                     unsigned(day), unsigned(hour), unsigned(minute), unsigned(second));
    }
    out.Assign(text, n < 0 ? 0 : n);
}

// Members are written only after the last rejection. The "D:" prefix may be missing, but a "D"
// without its colon is refused.
int32_t GDate::ParsePDFDate(const GBuffer& text) {
    const char* p = reinterpret_cast<const char*>(text.Data());
    int64_t n = text.Length();
    if (n >= 2 && p[0] == 'D') {
        if (p[1] != ':') return 0;
        p += 2;
        n -= 2;
    }
    if (n < 4) return 0;

    // The first '+', '-' or 'Z' ends the digits. At least four characters must stand before it,
    // which also keeps the indexing of digits[1] and digits[2] within the string.
    int64_t zone = -1;
    for (int64_t i = 0; i < n; ++i) {
        if (p[i] == '+' || p[i] == '-' || p[i] == 'Z') {
            zone = i;
            break;
        }
    }
    if (zone >= 0 && zone < 4) return 0;
    // The run-time scanner stops at a NUL byte, as it would in the text.
    const std::string digits(p, size_t(zone >= 0 ? zone : n));

    // Fields missing from the text keep these values, so "D:2024" reads as 1 January 2024,
    // 00:00:00.
    unsigned year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool corrected = digits[1] == '9' && digits[2] == '1';
    int count = 0;
    if (corrected) {
        count = sscanf(digits.c_str(), "%5u%2u%2u%2u%2u%2u", &year, &month, &day, &hour, &minute, &second);
        // Only a five-digit number is that form: "1912" is the year 1912.
        if (count >= 1 && year < 10000) {
            // The first scan may have filled later fields too, so the defaults are restored before
            // the four-digit scan.
            corrected = false;
            year = 0;
            month = day = 1;
            hour = minute = second = 0;
        } else if (count >= 1) {
            // For example, 19125 - 17100 = 2025.
            year -= kYearCorrection;
        }
    }
    if (!corrected) {
        count = sscanf(digits.c_str(), "%4u%2u%2u%2u%2u%2u", &year, &month, &day, &hour, &minute, &second);
    }
    if (count < 1) return 0;
    // The day is not checked against its month: 30 February 2023 passes, and Store turns it into 2
    // March.
    if (day < 1 || day > 31 || month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59) return 0;

    int32_t h = int32_t(hour), m = int32_t(minute);
    // Without a zone mark the fields are taken as UTC and the recorded zone stays as it was.
    if (zone >= 0) {
        if (p[zone] == 'Z') {
            fZoneSign = 1;
            fZoneHours = 0;
            fZoneMinutes = 0;
        } else {
            const int32_t sign = p[zone] == '+' ? 1 : -1;
            unsigned zoneHours = 0, zoneMinutes = 0;
            const std::string rest(p + zone + 1, size_t(n - zone - 1));
            // Parts that do not match stay 0, so "+02" means two hours and no minutes.
            sscanf(rest.c_str(), "%2u'%2u'", &zoneHours, &zoneMinutes);
            fZoneSign = sign;
            fZoneHours = int32_t(zoneHours);
            fZoneMinutes = int32_t(zoneMinutes);
            // The local time of the zone becomes UTC.
            h = int32_t(int64_t(h) - int64_t(sign) * fZoneHours);
            // Hour and minute may now be out of range; Store carries them. 01:00 at +02'00' gives
            // hour -1, which is 23:00 on the day before.
            m = int32_t(int64_t(m) - int64_t(sign) * fZoneMinutes);
        }
    }
    Store(int32_t(day), int32_t(month), int32_t(year), h, m, int32_t(second));
    return corrected ? 2 : 1;
}

void GDate::FormatDate(GString& out, bool utc, const GString& format) const {
    int32_t day, month, year, hour, minute, second;
    ZoneFields(utc, day, month, year, hour, minute, second);
    GString text = format.IsEmpty() ? GStringTable::GetString(kDateFormatText) : format;
    // A month outside 1 to 12 can remain when Store could not normalise or FromTm copied it; it
    // gets an empty name instead of another text.
    const GString monthName =
        month >= 1 && month <= 12 ? GStringTable::GetString(kMonthNameBase + month) : GString();
    text.Substitute(GString(day), monthName, GString(year));
    out = text;
}

void GDate::FormatTime(GString& out, bool utc, const GString& format) const {
    int32_t day, month, year, hour, minute, second;
    ZoneFields(utc, day, month, year, hour, minute, second);
    GString text = format.IsEmpty() ? GStringTable::GetString(kTimeFormatText) : format;
    // The arguments run from seconds to hours, so a custom format must use %3 for the hour.
    text.Substitute(TwoDigits(second), TwoDigits(minute), TwoDigits(hour));
    out = text;
}

void GDate::LocalOffset(int32_t& sign, int32_t& hours, int32_t& minutes) {
    sign = 1;
    hours = 0;
    minutes = 0;
    const time_t now = time(nullptr);
    if (now == time_t(-1)) return;
    // The offset the system applies at this instant, daylight saving
    // included; comparing broken-down forms through the local calendar
    // would be off by an hour while it is in force.
    struct tm local;
    if (!localtime_r(&now, &local)) return;
    const int64_t offset = local.tm_gmtoff;
    // The sign is split off first so the divisions work on a positive value: -12600 gives sign -1,
    // 3 hours and 30 minutes. Leftover seconds are dropped.
    if (offset < 0) sign = -1;
    const int64_t d = offset < 0 ? -offset : offset;
    hours = int32_t(d / 3600);
    minutes = int32_t((d - int64_t(hours) * 3600) / 60);
}

void GDate::LocalToUTC(int32_t& day, int32_t& month, int32_t& year, int32_t& hour, int32_t& minute,
                       int32_t& second) {
    Fields f = {day, month, year, hour, minute, second};
    struct tm t;
    if (!ToBrokenDown(f, t)) return;
    // A negative value makes mktime decide for itself whether daylight saving applied at that
    // local time.
    t.tm_isdst = -1;
    t.tm_wday = -1;  // left alone by a failing call
    const time_t r = mktime(&t);
    if (r == time_t(-1) && t.tm_wday == -1) return;
    if (!UTCFields(int64_t(r), f)) return;
    Unpack(f, day, month, year, hour, minute, second);
}

void GDate::UTCToZone(int32_t& day, int32_t& month, int32_t& year, int32_t& hour, int32_t& minute, int32_t& second,
                      int32_t sign, int32_t hours, int32_t minutes) {
    Fields f = {day, month, year, hour, minute, second};
    Shift(f, ZoneSeconds(sign, hours, minutes));
    Unpack(f, day, month, year, hour, minute, second);
}
