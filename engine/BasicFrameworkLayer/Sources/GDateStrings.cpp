/*
 * Supplies and registers the English month names and display formats that GDate looks up by
 * number.
 */
#include "GDateStrings.h"

#include "GBuffer.h"

// Order matters: -1 continues the numbering from 2401, so an entry inserted among the months would
// shift later names and both formats.
const GStringTableItem kGDateStrings[] = {
    {2401, "January"},
    {-1, "February"},
    {-1, "March"},
    {-1, "April"},
    {-1, "May"},
    {-1, "June"},
    {-1, "July"},
    {-1, "August"},
    {-1, "September"},
    {-1, "October"},
    {-1, "November"},
    {-1, "December"},
    // %1 day, %2 month name, %3 year
    {-1, "%2 %1, %3"},
    // %1 seconds, %2 minutes, %3 hours
    {-1, "%3:%2:%1"},
};

const int32_t kGDateStringCount = static_cast<int32_t>(sizeof(kGDateStrings) / sizeof(kGDateStrings[0]));

void GDateAddStrings() {
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kGDateStrings, kGDateStringCount, false);
}
