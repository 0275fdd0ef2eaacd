#pragma once
// The PDF WinAnsiEncoding: the WinAnsi codes of the Latin character set,
// read as Unicode through its code table. Codes 0x21 to 0xFF without a glyph
// of their own show a bullet; writing a bullet always gives 0x95.
#include "GSimpleEncoding.h"

class GWinAnsiEncoding : public GSimpleEncoding {
public:
    GWinAnsiEncoding();

    // The shared instance, made on first use when none was set.
    static GWinAnsiEncoding* Instance();
    // Takes a counted reference to `instance` and releases the previous one
    // (null just releases).
    static void SetInstance(GWinAnsiEncoding* instance);
};
