/*
 * Keeps an instant and its calendar fields together: a stamp built from fields gets its seconds
 * through SecondsOfFields, one built from seconds gets its fields through Split. From then on the
 * instant leads, so changing the representation splits it again, and ordering and differences use
 * the seconds, refined by the milliseconds. A value of -1 in fSeconds alone marks a stamp as not
 * valid, whatever its fields hold. Local conversions follow the time zone of the process.
 */
#include "DateTime.h"

#include <cstdio>
#include <ctime>
#include <limits>

namespace KvelSys {

namespace {

std::tm FieldsOf(const Date& date, const Time& time) {
    std::tm fields{};
    fields.tm_year = date.GetYear() - 1900;
    fields.tm_mon = date.GetMonth() - 1;
    fields.tm_mday = date.GetDay();
    fields.tm_hour = time.GetHours();
    fields.tm_min = time.GetMinutes();
    fields.tm_sec = time.GetSeconds();
    return fields;
}

// -1 for an instant before 1970 or past what 32 bits hold.
int32_t SecondsInRange(time_t instant) {
    // Also catches the -1 that mktime and timegm return on failure, so every failure ends in the
    // one marker for a stamp that is not valid.
    if (instant < 0 || instant > std::numeric_limits<int32_t>::max()) return -1;
    return static_cast<int32_t>(instant);
}

int32_t SecondsOfFields(const Date& date, const Time& time, bool isUTC) {
    if (!date.IsValid() || !time.IsValid()) return -1;
    std::tm fields = FieldsOf(date, time);
    if (isUTC) return SecondsInRange(timegm(&fields));
    // A negative value lets mktime work out whether daylight saving applies; the 0 left by
    // FieldsOf would read summer times as standard time.
    fields.tm_isdst = -1;
    const time_t instant = mktime(&fields);
    return SecondsInRange(instant);
}

}  // namespace

DateTime::DateTime(const Date& date, const Time& time, bool isUTC)
    : fDate(date), fTime(time), fIsUTC(isUTC), fSeconds(SecondsOfFields(date, time, isUTC)) {}

DateTime::DateTime(int32_t seconds) : fSeconds(seconds < 0 ? -1 : seconds) { Split(); }

DateTime DateTime::Now() {
    DateTime stamp;
    // A new stamp is marked UTC, so this first Split gives UTC fields and SetUTC(false) then has a
    // change to make.
    stamp.fSeconds = SecondsInRange(std::time(nullptr));
    stamp.Split();
    stamp.SetUTC(false);
    return stamp;
}

void DateTime::Split() {
    if (fSeconds < 0) return;
    const time_t instant = fSeconds;
    std::tm fields{};
    const bool ok = fIsUTC ? gmtime_r(&instant, &fields) != nullptr : localtime_r(&instant, &fields) != nullptr;
    // Read before fTime is replaced, because the instant holds whole seconds only and the fraction
    // would be lost.
    const int32_t milliseconds = fTime.IsValid() ? fTime.GetMilliseconds() : 0;
    if (!ok) {
        fDate = Date();
        fTime = Time(0);
        return;
    }
    fDate = Date(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday);
    // A leap second reads as the last second of its minute.
    fTime = Time(fields.tm_hour, fields.tm_min, fields.tm_sec > 59 ? 59 : fields.tm_sec, milliseconds);
}

void DateTime::SetUTC(bool isUTC) {
    if (!IsValid() || fIsUTC == isUTC) return;
    // Must change before Split, which picks the zone by this flag.
    fIsUTC = isUTC;
    Split();
}

DateTime DateTime::ConvertedCopy(const DateTime& stamp, bool isUTC) {
    DateTime copy = stamp;
    copy.SetUTC(isUTC);
    return copy;
}

double DateTime::GetUTCOffset() const {
    if (!IsValid()) return 0.0;
    const time_t instant = fSeconds;
    std::tm fields{};
    if (gmtime_r(&instant, &fields) == nullptr) return 0.0;
    fields.tm_isdst = 0;
    // Reads the UTC fields as local standard time. One hour east, instant 3600 has the fields
    // 01:00, which as local time are instant 0, so the offset is 3600.
    const time_t asLocal = mktime(&fields);
    return static_cast<double>(fSeconds) - static_cast<double>(asLocal);
}

double DateTime::SecondsBetween(const DateTime& a, const DateTime& b) {
    // Always through the instants: two stamps of one date may stand in
    // different representations, or on either side of a clock change.
    const int32_t aMilliseconds = a.fTime.IsValid() ? a.fTime.GetMilliseconds() : 0;
    const int32_t bMilliseconds = b.fTime.IsValid() ? b.fTime.GetMilliseconds() : 0;
    // From 10.900 s to 12.100 s this is 2 + (100 - 900) / 1000.0 = 1.2.
    return std::difftime(b.fSeconds, a.fSeconds) + (bMilliseconds - aMilliseconds) / 1000.0;
}

DateTime DateTime::ParseISO8601(const std::string& text) {
    int year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ", &year, &month, &day, &hours, &minutes, &seconds) < 6)
        return DateTime();
    // Ranges are left to the Date and Time constructors: 2023-02-30 gives a blank date, and the
    // stamp then gets -1 seconds.
    return DateTime(Date(year, month, day), Time(hours, minutes, seconds, 0), true);
}

std::string DateTime::FormatISO8601() const {
    if (!IsValid()) return std::string();
    const DateTime utc = ConvertedCopy(*this, true);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.fDate.GetYear(), utc.fDate.GetMonth(),
                  utc.fDate.GetDay(), utc.fTime.GetHours(), utc.fTime.GetMinutes(), utc.fTime.GetSeconds());
    return text;
}

bool operator<(const DateTime& a, const DateTime& b) {
    // Two stamps that are not valid are neither before the other, which keeps the order usable for
    // sorting.
    if (!a.IsValid()) return b.IsValid();
    if (!b.IsValid()) return false;
    if (a.GetSeconds() != b.GetSeconds()) return a.GetSeconds() < b.GetSeconds();
    return a.GetTime().GetMilliseconds() < b.GetTime().GetMilliseconds();
}

bool operator>(const DateTime& a, const DateTime& b) { return b < a; }

bool operator>=(const DateTime& a, const DateTime& b) { return !(a < b); }

Date Today() { return DateTime::Now().GetDate(); }

Date Yesterday() {
    const DateTime now = DateTime::Now();
    // Keeps the subtraction from going below 1970 and also covers a clock reading of -1.
    if (now.GetSeconds() < 86400) return Date();
    return DateTime::ConvertedCopy(DateTime(now.GetSeconds() - 86400), false).GetDate();
}

TimeInterval::TimeInterval(const DateTime& first, const DateTime& second) {
    if (!first.IsValid() || !second.IsValid() || !(first < second)) return;
    fStart = first;
    // Both instants are at least 0, so the difference cannot overflow. Stamps that differ only in
    // milliseconds give length 0, which is not empty.
    fLength = Duration(second.GetSeconds() - first.GetSeconds());
}

}  // namespace KvelSys
