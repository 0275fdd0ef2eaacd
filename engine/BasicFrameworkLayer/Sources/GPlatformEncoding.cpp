#include "GPlatformEncoding.h"

#include <cstring>

#include "GPlatformEncodingFactory.h"
#include "GUnicodeEncoding.h"

GPlatformEncoding* GPlatformEncoding::Default() { return GPlatformEncodingFactory::Instance()->DefaultEncoding(); }

GPlatformEncoding* GPlatformEncoding::ShiftJIS() { return GPlatformEncodingFactory::Instance()->ShiftJISEncoding(); }

// A code is read with as many bytes as a code page's character may take, then
// fewer: a code of one significant byte may stand for a longer one with
// leading zero bytes. Only the shortest reading may be inexact.
bool GPlatformEncoding::GlyphNameOf(const GCharCode& code, GBuffer& name) const {
    name.Clear();
    const uint32_t v = code.Value();
    const int32_t significant = v < 0x100u ? 1 : v < 0x10000u ? 2 : v < 0x1000000u ? 3 : 4;
    GBuffer units;
    for (int32_t k = 4; k >= significant; --k) {
        uint8_t bytes[4];
        for (int32_t i = 0; i < k; ++i) bytes[i] = static_cast<uint8_t>(v >> (8 * (k - 1 - i)));
        const int32_t status = ToUnicode(GBuffer(bytes, k), nullptr, units);
        const bool oneUnit = units.Length() == 2;
        if ((status == kEncodingExact && oneUnit) || (k == significant && oneUnit)) {
            char16_t unit;
            std::memcpy(&unit, units.Data(), 2);
            return GUnicodeEncoding::Instance()->GlyphNameOf(GCharCode(static_cast<uint16_t>(unit)), name);
        }
    }
    return false;
}

void GPlatformEncoding::CodeOfGlyphName(const GBuffer& name, GCharCode& code) const {
    code.Clear();
    GUnicodeEncoding* unicode = GUnicodeEncoding::Instance();
    GCharCode value;
    unicode->CodeOfGlyphName(name, value);
    if (value.Length() != 2) return;
    GBuffer units;
    value.ToUnits(units);
    GBuffer bytes;
    if (unicode->ToTableEncoding(units, this, bytes) == kEncodingExact) code.Set(bytes.Data(), bytes.Length());
}
