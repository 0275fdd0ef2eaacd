/*
 * Builds the encoding's table from the shared Latin rows, pairing each non-zero code with its
 * glyph name and, where it fits, a Unicode value; one shared instance sits in a slot.
 */
#include "GStandardEncoding.h"

#include "GPDFEncodingTables.h"
#include "GUnicodeEncoding.h"

namespace {
GSharedEncodingSlot<GStandardEncoding> sStandardInstance;
}

GStandardEncoding::GStandardEncoding() : GSimpleEncoding(GBuffer("StandardEncoding")) {
    const GUnicodeEncoding* unicode = GUnicodeEncoding::Instance();
    for (int32_t i = 0; i < gLatinEncodingRowCount; ++i) {
        const GLatinEncodingRow& row = gLatinEncodingRows[i];
        if (row.standard == 0) continue;
        const GBuffer name(row.name);
        GCharCode value;
        unicode->CodeOfGlyphName(name, value);
        // Two bytes are a single UTF-16 unit; other lengths enter the name alone.
        if (value.Length() == 2)
            SetEntry(row.standard, name, static_cast<uint16_t>(value.Value()));
        else
            SetEntry(row.standard, name);
    }
}

GStandardEncoding* GStandardEncoding::Instance() { return sStandardInstance.Get(); }

void GStandardEncoding::SetInstance(GStandardEncoding* instance) { sStandardInstance.Set(instance); }
