#include "GMacRomanEncoding.h"

#include "GPDFEncodingTables.h"

namespace {
GSharedEncodingSlot<GMacRomanEncoding> sMacRomanInstance;
}

GMacRomanEncoding::GMacRomanEncoding() : GSimpleEncoding(GBuffer("MacRomanEncoding")) {
    // Names first, then values: the code table also gives values to control
    // codes that have no glyph.
    for (int32_t i = 0; i < gLatinEncodingRowCount; ++i) {
        const GLatinEncodingRow& row = gLatinEncodingRows[i];
        if (row.macRoman != 0) SetEntry(row.macRoman, GBuffer(row.name));
    }
    for (int32_t code = 0; code < 256; ++code) {
        if (gMacRomanUnicodeTable[code] != 0) SetEntry(code, gMacRomanUnicodeTable[code]);
    }
}

GMacRomanEncoding* GMacRomanEncoding::Instance() { return sMacRomanInstance.Get(); }

void GMacRomanEncoding::SetInstance(GMacRomanEncoding* instance) { sMacRomanInstance.Set(instance); }
