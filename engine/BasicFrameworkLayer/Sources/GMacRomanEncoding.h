#pragma once
// The PDF MacRomanEncoding: the MacRoman codes of the Latin character set,
// read as Unicode through its code table.
#include "GSimpleEncoding.h"

class GMacRomanEncoding : public GSimpleEncoding {
public:
    GMacRomanEncoding();

    // The shared instance, made on first use when none was set.
    static GMacRomanEncoding* Instance();
    // Takes a counted reference to `instance` and releases the previous one
    // (null just releases).
    static void SetInstance(GMacRomanEncoding* instance);
};
