#pragma once
// A single-byte encoding defined by a table: each of the 256 codes may have a
// glyph name and a Unicode value. The PDF encodings and the font encodings
// are built on it. SetEntry is only used while an encoding is being built.
#include "GCustomEncoding.h"
#include "GDict.h"
#include "GTable.h"

class GSimpleEncoding : public GCustomEncoding {
public:
    explicit GSimpleEncoding(const GBuffer& name);
    ~GSimpleEncoding() override;

    // Defines `code` (0 to 255; other values are ignored). An empty name sets
    // no name. The code-by-name and code-by-Unicode lookups keep the first
    // code that received a name or value; a later entry for the same code
    // overwrites only the code's own name or value.
    void SetEntry(int32_t code, const GBuffer& glyphName, uint16_t unicode);
    void SetEntry(int32_t code, const GBuffer& glyphName);
    void SetEntry(int32_t code, uint16_t unicode);
    // Defines a code whose glyph stands for several characters (a ligature):
    // `units` are their UTF-16 units, all of which the code converts to.
    // Such a code is the code of no single character.
    void SetEntryText(int32_t code, const GBuffer& glyphName, const GBuffer& units);

    // True when the code (its low 8 bits) has a glyph name or a Unicode value.
    bool IsCodeDefined(int32_t code) const;

    int32_t ToUnicode(const GBuffer& source, const GEncoding* unicode, GBuffer& out) const override;
    int32_t FromUnicode(const GBuffer& unicode, GBuffer& out) const override;
    bool GlyphNameOf(const GCharCode& code, GBuffer& name) const override;
    void CodeOfGlyphName(const GBuffer& name, GCharCode& code) const override;
    GBuffer Name() const override;

private:
    void SetName(uint8_t code, const GBuffer& glyphName);
    void SetUnicode(uint8_t code, uint16_t unicode);

    GBuffer fName;
    GTable<GBuffer> fGlyphNames;     // 256, empty when none
    GTable<bool> fNamed;             // 256
    GDict<GBuffer, uint8_t> fCodeByName;
    GTable<GCharCode> fUnicodes;     // 256 two-byte codes, empty when none
    GTable<GBuffer> fTexts;          // 256: the units of a code of several, else empty
    GDict<GCharCode, uint8_t> fCodeByUnicode;
};
