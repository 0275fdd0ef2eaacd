/*
 * Converts between ASCII bytes, Unicode units and glyph names. Only ToUnicode does its own byte
 * work; conversion from another encoding is handed to that encoding, and glyph names are looked up
 * by the shared Unicode encoding, with codes translated on the way in or out.
 */
#include "GASCIIEncoding.h"

#include "GUnicodeEncoding.h"

namespace {

GSharedEncodingSlot<GASCIIEncoding> gASCIIInstance;

// The bytes 0x07 to 0x7F are characters; the others are not.
inline bool IsASCIICharacter(uint8_t b) { return b >= 0x07 && b <= 0x7F; }

}  // namespace

GASCIIEncoding* GASCIIEncoding::Instance() { return gASCIIInstance.Get(); }

void GASCIIEncoding::SetInstance(GASCIIEncoding* instance) { gASCIIInstance.Set(instance); }

int32_t GASCIIEncoding::ConvertFrom(const GBuffer& source, const GEncoding* sourceEncoding, GBuffer& out) const {
    return sourceEncoding->ToASCII(source, this, out);
}

int32_t GASCIIEncoding::ToUnicode(const GBuffer& source, const GEncoding*, GBuffer& out) const {
    out.Clear();
    int32_t status = kEncodingExact;
    const int32_t n = source.Length();
    // Checked before doubling, so n * 2 cannot overflow or pass the capacity limit; longer text
    // just skips the reservation.
    if (n <= GBuffer::kMaxCapacity / 2 - 2) out.Reserve(n * 2);
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t b = source[i];
        if (IsASCIICharacter(b)) {
            out.AppendUnit(static_cast<char16_t>(b));
        } else {
            // One unit per byte even here, so positions still match: 0x41 0x00 gives "A" and the
            // replacement unit.
            out.AppendUnit(kEncodingReplacementUnit);
            status = kEncodingSubstituted;
        }
    }
    return status;
}

bool GASCIIEncoding::GlyphNameOf(const GCharCode& code, GBuffer& name) const {
    name.Clear();
    if (code.Length() != 1) return false;
    const uint8_t b = code.Bytes()[0];
    // A byte outside the range is looked up as code 0 instead of failing at once.
    const uint16_t value = IsASCIICharacter(b) ? b : 0;
    return GUnicodeEncoding::Instance()->GlyphNameOf(GCharCode(value), name);
}

void GASCIIEncoding::CodeOfGlyphName(const GBuffer& name, GCharCode& code) const {
    code.Clear();
    GUnicodeEncoding* unicode = GUnicodeEncoding::Instance();
    GCharCode value;
    unicode->CodeOfGlyphName(name, value);
    // Only a name that maps to a single 16-bit unit can have an ASCII code.
    if (value.Length() != 2) return;
    GBuffer units;
    value.ToUnits(units);
    GBuffer bytes;
    // Requiring an exact result keeps a substitute byte from being returned as the glyph's code;
    // code then stays empty.
    if (unicode->ToASCII(units, this, bytes) == kEncodingExact && bytes.Length() >= 1) code.SetByte(bytes[0]);
}

GBuffer GASCIIEncoding::Name() const { return GBuffer("ASCIIEncoding"); }
