#include "GWinAnsiEncoding.h"

#include "GPDFEncodingTables.h"

namespace {
GSharedEncodingSlot<GWinAnsiEncoding> sWinAnsiInstance;

constexpr int32_t kBulletCode = 0x95;
constexpr uint16_t kBulletUnicode = 0x2022;
}

GWinAnsiEncoding::GWinAnsiEncoding() : GSimpleEncoding(GBuffer("WinAnsiEncoding")) {
    const GBuffer bullet("bullet");
    // The real bullet goes in before the codes that merely show one, so that
    // the name and U+2022 both lead back to 0x95.
    SetEntry(kBulletCode, bullet, kBulletUnicode);
    for (int32_t i = 0; i < gLatinEncodingRowCount; ++i) {
        const GLatinEncodingRow& row = gLatinEncodingRows[i];
        if (row.winAnsi != 0) SetEntry(row.winAnsi, GBuffer(row.name));
    }
    for (int32_t code = 0x21; code < 256; ++code) {
        if (!IsCodeDefined(code)) SetEntry(code, bullet);
    }
    for (int32_t code = 0; code < 256; ++code) {
        if (gWinAnsiUnicodeTable[code] != 0) SetEntry(code, gWinAnsiUnicodeTable[code]);
    }
}

GWinAnsiEncoding* GWinAnsiEncoding::Instance() { return sWinAnsiInstance.Get(); }

void GWinAnsiEncoding::SetInstance(GWinAnsiEncoding* instance) { sWinAnsiInstance.Set(instance); }
