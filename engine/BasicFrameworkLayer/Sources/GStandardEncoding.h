#pragma once
// The PDF base encoding of Type 1 fonts: the Standard codes of the Latin
// character set, with the Unicode values that the glyph list gives their names.
#include "GSimpleEncoding.h"

class GStandardEncoding : public GSimpleEncoding {
public:
    GStandardEncoding();

    // The shared instance, made on first use when none was set.
    static GStandardEncoding* Instance();
    // Takes a counted reference to `instance` and releases the previous one
    // (null just releases).
    static void SetInstance(GStandardEncoding* instance);
};
