#pragma once
// The built-in English texts of dates: the month names (2401 to 2412) and
// the display formats of a date (2413) and a time (2414).
#include <cstdint>

#include "GStringTable.h"

extern const GStringTableItem kGDateStrings[];
extern const int32_t kGDateStringCount;

// Registers the texts above for "enUS" in WinAnsiEncoding.
void GDateAddStrings();
