#pragma once
// The text of a PDF date ("D:YYYYMMDDHHmmSS" then the offset from UTC as
// "+HH'mm'", "-HH'mm'" or "ZHH'mm'") from a calendar date and time, as the
// editor's writer fills in creation and modification dates. Reading is
// GDate::ParsePDFDate.
#include <cstdint>
#include <string>

// A date and time of day with its offset from UTC, in the fields the
// editor's base library gives; its own date-time type can take its place.
struct GODateTime {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    double utcOffsetSeconds = 0;  // east of UTC positive
};

// Replaces `result` by the date's PDF text. An offset that is not a number
// or lies outside the 32-bit range throws std::bad_cast.
void FormatPDFDate(std::u16string& result, const GODateTime& dateTime);
