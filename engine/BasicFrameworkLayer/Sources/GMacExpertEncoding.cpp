/*
 * Fills the encoding in its constructor by walking a table of codes and glyph names and asking the
 * Unicode encoding for each name's value; a shared slot holds the common instance.
 */
#include "GMacExpertEncoding.h"

#include "GPDFEncodingTables.h"
#include "GUnicodeEncoding.h"

namespace {
GSharedEncodingSlot<GMacExpertEncoding> sMacExpertInstance;
}

GMacExpertEncoding::GMacExpertEncoding() : GSimpleEncoding(GBuffer("MacExpertEncoding")) {
    const GUnicodeEncoding* unicode = GUnicodeEncoding::Instance();
    for (int32_t i = 0; i < gMacExpertEncodingRowCount; ++i) {
        const GMacExpertEncodingRow& row = gMacExpertEncodingRows[i];
        const GBuffer name(row.name);
        GCharCode value;
        unicode->CodeOfGlyphName(name, value);
        // Only a two-byte code fits the 16-bit value; other glyphs are entered by name alone.
        if (value.Length() == 2)
            SetEntry(row.code, name, static_cast<uint16_t>(value.Value()));
        else
            SetEntry(row.code, name);
    }
}

GMacExpertEncoding* GMacExpertEncoding::Instance() { return sMacExpertInstance.Get(); }

void GMacExpertEncoding::SetInstance(GMacExpertEncoding* instance) { sMacExpertInstance.Set(instance); }
