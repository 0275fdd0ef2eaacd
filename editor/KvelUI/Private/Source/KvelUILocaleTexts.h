#pragma once
// Dates and durations in the user's regional format: dates typed as three
// numbers in the order of the short date pattern, durations as hours,
// minutes and seconds with the locale's time separator. The locale is the
// environment's (LC_ALL, LC_TIME, LANG).
#include <cstdint>

#include "DateTime.h"
#include "Uni16String.h"

namespace KvelUI {

// The first character of the time pattern that is no space or field
// letter; ':' when there is none.
char16_t LocaleTimeSeparator();
// The same of the short date pattern; '/' when there is none.
char16_t LocaleDateSeparator();

// Three numbers separated by the date separator, taken as day, month and
// year in the order the short date pattern names them; numbers that are not
// there stay 0. The date at 00:00:00 local time.
void ParseLocaleDate(const KvelSys::Core::uni16string& text, KvelSys::DateTime& date);
// The same with a given pattern and separator.
void ParseDateInPattern(const KvelSys::Core::uni16string& text, const KvelSys::Core::uni16string& pattern,
                        char16_t separator, KvelSys::DateTime& date);

// "h", "h:m" or "h:m:s" with the locale's separator, ended by a space or the
// end of the text. The characters used (leading spaces counted), or -1 for
// another text or a total beyond 32-bit seconds; seconds are set only then.
int32_t ParseDuration(const KvelSys::Core::uni16string& text, int32_t& seconds);
int32_t ParseDurationWith(const KvelSys::Core::uni16string& text, char16_t separator, int32_t& seconds);
// The locale's time of hours, minutes and seconds; empty for 24 hours or more
// and for negative seconds.
void FormatDuration(int32_t seconds, KvelSys::Core::uni16string& text);

}  // namespace KvelUI
