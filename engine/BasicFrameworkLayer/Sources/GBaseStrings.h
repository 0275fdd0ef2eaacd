#pragma once
// The base library's built-in English texts: the framework's and the
// filters' failures (2450 to 2464) and the platform layer's file, path,
// process, inter-process, mutex, event, module and thread texts (40000 to
// 40256).
#include <cstdint>

#include "GStringTable.h"

extern const GStringTableItem kGBaseStrings[];
extern const int32_t kGBaseStringCount;

// Registers the texts of dates (GDateStrings), of the measurement units
// (GUnits), the texts above, the name of English (921032 in Roman script,
// and 921033 in Japanese script, in UnicodeEncoding) and the texts of the
// certificate and signature failures (GCryptStrings), for "enUS" in
// WinAnsiEncoding unless said otherwise.
void GBaseAddStrings();
