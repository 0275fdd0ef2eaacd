#pragma once
// Dates, times and durations as the user reads and types them: dates and
// times in the forms of the environment's locale, durations as hours,
// minutes and seconds.
#include <cstdint>

#include "DateTime.h"
#include "Uni16String.h"

namespace KvelSys {
namespace Locale {

enum DateTimeFormat : int32_t { kShort = 0, kLong = 1 };

// Empty for a date that is not valid or a format of another value.
Core::uni16string FormatDate(const Date& date, DateTimeFormat format);
// Long with the seconds, short without; empty for a time that is not valid.
Core::uni16string FormatTime(const Time& time, DateTimeFormat format);
// In local time: the date text, then a space and the time text; empty for a
// stamp that is not valid.
Core::uni16string FormatDateTime(const DateTime& stamp, DateTimeFormat dateFormat, DateTimeFormat timeFormat);
// "hh:mm:ss" with as many hour digits as needed; empty for no duration.
Core::uni16string FormatDuration(const Duration& duration, DateTimeFormat format);
// "s", "m:s" or "h:m:s", blanks allowed around the numbers, which are not
// held to clock ranges; no duration for any other text or a total past
// 32-bit seconds.
Duration ParseDuration(const Core::uni16string& text);

// The patterns of the environment's locale (LC_ALL, LC_TIME, LANG) in the
// letters of ICU's date patterns: its short date ("M/d/yy", "dd.MM.yy") and
// its time with seconds ("h:mm:ss a", "HH:mm:ss").
Core::uni16string ShortDatePattern();
Core::uni16string TimePattern();

}  // namespace Locale
}  // namespace KvelSys
