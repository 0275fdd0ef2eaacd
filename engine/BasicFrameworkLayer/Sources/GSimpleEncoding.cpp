/*
 * Converts between single-byte codes, glyph names and Unicode through tables indexed by code, with
 * two dictionaries for the reverse direction. The SetEntry overloads and SetEntryText check the
 * code's range, then SetName and SetUnicode fill the slot and, for a name or value not yet known,
 * the reverse entry. A slot holds a single value or a text of several units, and storing one
 * clears the other. The conversions only read these tables and report through their status whether
 * anything was substituted.
 */
#include "GSimpleEncoding.h"

#include <cstring>

GSimpleEncoding::GSimpleEncoding(const GBuffer& name) : fCodeByName(7), fCodeByUnicode(7) {
    // Owned copies throughout: the encoding outlives whatever the caller's
    // buffers referenced.
    fName.Assign(name.Data(), name.Length());
    // Any byte value indexes these tables without a check, so each needs all 256 slots.
    fGlyphNames.SetCount(256);
    fNamed.SetCount(256);
    fUnicodes.SetCount(256);
    fTexts.SetCount(256);
}

GSimpleEncoding::~GSimpleEncoding() {}

void GSimpleEncoding::SetName(uint8_t code, const GBuffer& glyphName) {
    if (glyphName.IsEmpty()) return;
    GBuffer& stored = fGlyphNames[code];
    stored.Assign(glyphName.Data(), glyphName.Length());
    fNamed[code] = true;
    // If 32 and then 160 receive the same name, both slots hold it but the name leads back to 32.
    if (!fCodeByName.Contains(stored)) fCodeByName.Set(stored, code);
}

void GSimpleEncoding::SetUnicode(uint8_t code, uint16_t unicode) {
    const GCharCode value(unicode);
    fUnicodes[code] = value;
    fTexts[code].Clear();
    if (!fCodeByUnicode.Contains(value)) fCodeByUnicode.Set(value, code);
}

void GSimpleEncoding::SetEntry(int32_t code, const GBuffer& glyphName, uint16_t unicode) {
    if (code < 0 || code > 255) return;
    SetName(static_cast<uint8_t>(code), glyphName);
    SetUnicode(static_cast<uint8_t>(code), unicode);
}

void GSimpleEncoding::SetEntry(int32_t code, const GBuffer& glyphName) {
    if (code < 0 || code > 255) return;
    SetName(static_cast<uint8_t>(code), glyphName);
}

void GSimpleEncoding::SetEntry(int32_t code, uint16_t unicode) {
    if (code < 0 || code > 255) return;
    SetUnicode(static_cast<uint8_t>(code), unicode);
}

void GSimpleEncoding::SetEntryText(int32_t code, const GBuffer& glyphName, const GBuffer& units) {
    if (code < 0 || code > 255) return;
    const uint8_t b = static_cast<uint8_t>(code);
    SetName(b, glyphName);
    // Whole units only: an odd byte would split the text that follows.
    const int32_t length = units.Length() & ~1;
    // With no whole unit the code keeps its earlier value or text, though its name is already set.
    if (length == 0) return;
    fUnicodes[b].Clear();
    fTexts[b].Assign(units.Data(), length);
}

bool GSimpleEncoding::IsCodeDefined(int32_t code) const {
    const int32_t b = code & 0xFF;
    return fNamed[b] || !fUnicodes[b].IsEmpty() || !fTexts[b].IsEmpty();
}

int32_t GSimpleEncoding::ToUnicode(const GBuffer& source, const GEncoding*, GBuffer& out) const {
    out.Clear();
    int32_t status = kEncodingExact;
    const int32_t n = source.Length();
    // The bound keeps n * 2 from overflowing; a longer source skips the reservation and leaves
    // growth to the appends.
    if (n <= GBuffer::kMaxCapacity / 2 - 2) out.Reserve(n * 2);
    for (int32_t i = 0; i < n; ++i) {
        const GCharCode& value = fUnicodes[source[i]];
        const GBuffer& text = fTexts[source[i]];
        if (!text.IsEmpty()) {
            out.Append(text);
        } else if (value.IsEmpty()) {
            out.AppendUnit(kEncodingReplacementUnit);
            status = kEncodingSubstituted;
        } else {
            out.AppendUnit(static_cast<char16_t>(value.Value()));
        }
    }
    return status;
}

int32_t GSimpleEncoding::FromUnicode(const GBuffer& unicode, GBuffer& out) const {
    out.Clear();
    int32_t status = kEncodingExact;
    // An odd last byte is ignored: 5 bytes give 2 units.
    const int32_t n = unicode.Length() / 2;
    out.Reserve(n);
    const uint8_t* units = unicode.Data();
    GCharCode value;
    for (int32_t i = 0; i < n; ++i) {
        char16_t unit;
        // Copied bytewise because the buffer's data need not be aligned for a 16-bit read. Each
        // surrogate of a pair is looked up on its own.
        std::memcpy(&unit, units + 2 * i, 2);
        value.SetWord(static_cast<uint16_t>(unit));
        const uint8_t* code = fCodeByUnicode.Lookup(value);
        if (code) {
            out.AppendByte(*code);
        } else {
            out.AppendByte(kEncodingReplacementByte);
            status = kEncodingSubstituted;
        }
    }
    return status;
}

bool GSimpleEncoding::GlyphNameOf(const GCharCode& code, GBuffer& name) const {
    name.Clear();
    if (code.Length() != 1) return false;
    const uint8_t b = code.Bytes()[0];
    if (!fNamed[b]) return false;
    name = fGlyphNames[b];
    return true;
}

void GSimpleEncoding::CodeOfGlyphName(const GBuffer& name, GCharCode& code) const {
    code.Clear();
    const uint8_t* found = fCodeByName.Lookup(name);
    // An unknown name leaves the code empty, which keeps it distinct from code 0.
    if (found) code.SetByte(*found);
}

GBuffer GSimpleEncoding::Name() const { return fName; }
