#pragma once
// The moment a save writes into a file. Builds and test runs that want the
// same document to give the same bytes every time set SOURCE_DATE_EPOCH
// (seconds since 1 January 1970, UTC), the common convention for
// reproducible output: then that moment stands for the clock, and a new
// file identifier derives from the document rather than from random bytes.
// Without it (or with a value that is not a plain count of seconds) saves
// read the clock as always.
#include "GDate.h"

// Whether SOURCE_DATE_EPOCH holds a usable moment; `seconds` gets it.
bool GASaveStampEpoch(int64_t& seconds);
// SOURCE_DATE_EPOCH's moment in UTC when set, otherwise now.
GDate GASaveStampNow();
