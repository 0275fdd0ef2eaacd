#include "GPDFDocEncoding.h"

#include "GPDFEncodingTables.h"

namespace {
GSharedEncodingSlot<GPDFDocEncoding> sPDFDocInstance;
}

GPDFDocEncoding::GPDFDocEncoding() : GSimpleEncoding(GBuffer("PDFDocEncoding")) {
    // Names first, then values: the code table also gives values to tab, line
    // feed and carriage return, which have no glyph.
    for (int32_t i = 0; i < gLatinEncodingRowCount; ++i) {
        const GLatinEncodingRow& row = gLatinEncodingRows[i];
        if (row.pdfDoc != 0) SetEntry(row.pdfDoc, GBuffer(row.name));
    }
    // The read-only codes come last so that the first code to receive their
    // values, the one text is written with, is the standard one.
    for (int32_t code = 0; code < 256; ++code) {
        if (gPDFDocUnicodeTable[code] != 0 && !GPDFDocIsReadOnlyCode(code)) SetEntry(code, gPDFDocUnicodeTable[code]);
    }
    for (int32_t code = 0; code < 256; ++code) {
        if (gPDFDocUnicodeTable[code] != 0 && GPDFDocIsReadOnlyCode(code)) SetEntry(code, gPDFDocUnicodeTable[code]);
    }
}

GPDFDocEncoding* GPDFDocEncoding::Instance() { return sPDFDocInstance.Get(); }

void GPDFDocEncoding::SetInstance(GPDFDocEncoding* instance) { sPDFDocInstance.Set(instance); }
