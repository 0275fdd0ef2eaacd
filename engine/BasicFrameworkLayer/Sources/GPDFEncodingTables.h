#pragma once
// The built-in tables of the PDF single-byte encodings: the Latin character
// set (glyph name and code in StandardEncoding, MacRomanEncoding,
// WinAnsiEncoding and PDFDocEncoding; 0 where the encoding lacks the glyph),
// the MacExpertEncoding set, and the Unicode value of every code of the
// MacRoman, WinAnsi and PDFDoc encodings (0: no value).
#include <cstdint>

struct GLatinEncodingRow {
    const char* name;
    uint8_t standard;
    uint8_t macRoman;
    uint8_t winAnsi;
    uint8_t pdfDoc;
};

struct GMacExpertEncodingRow {
    uint8_t code;
    const char* name;
};

extern const GLatinEncodingRow gLatinEncodingRows[];
extern const int32_t gLatinEncodingRowCount;

extern const GMacExpertEncodingRow gMacExpertEncodingRows[];
extern const int32_t gMacExpertEncodingRowCount;

extern const uint16_t gMacRomanUnicodeTable[256];
extern const uint16_t gWinAnsiUnicodeTable[256];
extern const uint16_t gPDFDocUnicodeTable[256];

// PDFDoc codes whose value is read in the engine's traditional sense (0x87 as
// U+00F7, 0x8A as U+002D) but which are never chosen when text is written:
// other readers take these codes for fraction and minus, so a division sign
// written as 0x87 would be read back as a fraction slash elsewhere. Writers
// use the standard codes (0xF7, 0x2D) instead.
bool GPDFDocIsReadOnlyCode(int32_t code);
