#pragma once
// Unicode text: UTF-16 in machine (little-endian) order, no byte-order mark;
// surrogate pairs are two independent units. It is the pivot of every
// conversion, writes ASCII, MacRoman, WinAnsi and PDFDoc through fixed code
// tables, and owns the glyph list (glyph names to Unicode values and back)
// and the table of compatibility equivalents.
#include "GEncoding.h"
#include "GTable.h"

class GUnicodeEncoding : public GEncoding {
public:
    GUnicodeEncoding() {}

    // The shared instance, made on first use when none was set.
    static GUnicodeEncoding* Instance();
    // Takes a counted reference to `instance` and releases the previous one
    // (null just releases).
    static void SetInstance(GUnicodeEncoding* instance);

    // Builds the reverse code tables and the glyph and compatibility
    // dictionaries; does nothing when they exist. They are also built on
    // first need. FreeGlyphTables releases them; they may be built again.
    static void BuildGlyphTables();
    static void FreeGlyphTables();

    int32_t ConvertFrom(const GBuffer& source, const GEncoding* sourceEncoding, GBuffer& out) const override;
    int32_t ToPDFDoc(const GBuffer& source, const GEncoding* target, GBuffer& out) const override;
    int32_t ToTableEncoding(const GBuffer& source, const GCustomEncoding* target, GBuffer& out) const override;
    int32_t ToWinAnsi(const GBuffer& source, const GEncoding* target, GBuffer& out) const override;
    int32_t ToASCII(const GBuffer& source, const GEncoding* target, GBuffer& out) const override;
    int32_t ToMacRoman(const GBuffer& source, const GEncoding* target, GBuffer& out) const override;
    int32_t ToUnicode(const GBuffer& source, const GEncoding* unicode, GBuffer& out) const override;
    // The preferred glyph name of a one- or two-byte code.
    bool GlyphNameOf(const GCharCode& code, GBuffer& name) const override;
    // A two-byte code of the name's Unicode value, or empty.
    void CodeOfGlyphName(const GBuffer& name, GCharCode& code) const override;
    GBuffer Name() const override;
    // Fold.
    void Normalize(GBuffer& text) const override;
    // Twice the number of 16-bit units before the first zero unit.
    int32_t CStringLength(const char* text) const override;

    // Every glyph name of the code's value, preferred name first; empty for a
    // code of zero or more than two bytes, or a value without name.
    virtual void GlyphNamesOf(const GCharCode& code, GTable<GBuffer>& names) const;
    // True when the unit of a one- or two-byte code has a compatibility
    // equivalent, which is written to `out` as a two-byte code; `out` is left
    // untouched otherwise.
    virtual bool CompatibilityEquivalent(const GCharCode& in, GCharCode& out) const;
    // Precomposes the text in place, through the platform's default encoding.
    virtual void Fold(GBuffer& text) const;

    // The characters a font's glyph name stands for, as UTF-16 units: the
    // glyph list's value of the whole name; else the name up to its first
    // period, cut at each underscore into components that map one by one and
    // join (a component of the glyph list; "uni" and groups of four
    // uppercase hexadecimal digits, one character each; "u" and four to six
    // such digits, one character of up to U+10FFFF; surrogate values never),
    // a component of none of these forms giving nothing. So "zero.os" reads
    // as "0" and "f_f" as "ff". False, with `units` empty, when the name
    // gives no character at all.
    bool TextOfGlyphName(const GBuffer& name, GBuffer& units) const;
};
