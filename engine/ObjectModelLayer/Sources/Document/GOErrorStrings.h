#pragma once
// The English texts of the document model's failures (1110000 to 1122401).
// "%1" and "%2" in a text are filled by the thrower with one call of
// GString::Substitute that passes both arguments: each call numbers its own
// arguments from "%1" on.
#include <cstdint>

#include "GStringTable.h"

extern const GStringTableItem kGOErrorStrings[];
extern const int32_t kGOErrorStringCount;

// Registers the table for "enUS" in WinAnsiEncoding; called when the
// document model starts. Ids that already have a text keep it, so a second
// start changes nothing.
void GORegisterErrorStrings();
