#pragma once
// The built-in English texts of the certificate, key and signature
// failures (10000 to 10057).
#include <cstdint>

#include "GStringTable.h"

extern const GStringTableItem kGCryptStrings[];
extern const int32_t kGCryptStringCount;

// Registers the texts above for "enUS" in WinAnsiEncoding.
void GCryptAddStrings();
