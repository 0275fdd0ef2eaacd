/*
 * Pairs the rendering tools' error ids with English texts and adds them to the engine's string
 * table.
 */
#include "GprSimpleException.h"

#include "GBuffer.h"
#include "GStringTable.h"

namespace {

const GStringTableItem kGprMessages[] = {
    {kGprFontMissingGlyphs, "Font has missing glyphs or font not found"},
    {kGprRasterTooLarge, "Raster area is unbounded or too large"},
    {kGprRasterMemoryExceeded, "Rendering needs more raster memory than allowed"},
};

}  // namespace

void GprRegisterMessages() {
    // The count comes from the array itself, so a new row needs no other change.
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kGprMessages,
                             static_cast<int32_t>(sizeof(kGprMessages) / sizeof(kGprMessages[0])));
}
