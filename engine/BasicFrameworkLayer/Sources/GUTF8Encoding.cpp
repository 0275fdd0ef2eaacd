#include "GUTF8Encoding.h"

#include <cstring>

#include "GUnicodeEncoding.h"

namespace {

GSharedEncodingSlot<GUTF8Encoding> gUTF8Instance;

}  // namespace

GUTF8Encoding* GUTF8Encoding::Instance() { return gUTF8Instance.Get(); }

void GUTF8Encoding::SetInstance(GUTF8Encoding* instance) { gUTF8Instance.Set(instance); }

// Reads one- to three-byte sequences. Continuation bytes are taken as they
// come and over-long forms are accepted; a lead byte of a four-byte sequence,
// a stray continuation byte or a sequence cut off by the end stops decoding
// with kEncodingMalformed (the units decoded so far stay).
int32_t GUTF8Encoding::ToUnicode(const GBuffer& source, const GEncoding*, GBuffer& out) const {
    out.Clear();
    const uint8_t* b = source.Data();
    const int32_t n = source.Length();
    if (n <= GBuffer::kMaxCapacity / 2 - 2) out.Reserve(n * 2);
    int32_t status = kEncodingExact;
    int32_t i = 0;
    while (i < n) {
        const uint8_t b0 = b[i];
        if (b0 == 0) {
            out.AppendUnit(u'\0');
            status = kEncodingSubstituted;
            i += 1;
        } else if (b0 < 0x80) {
            out.AppendUnit(static_cast<char16_t>(b0));
            i += 1;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            if (n - i - 1 < 2) return kEncodingMalformed;
            out.AppendUnit(static_cast<char16_t>(((b0 & 0x0F) << 12) | ((b[i + 1] & 0x3F) << 6) | (b[i + 2] & 0x3F)));
            i += 3;
        } else if (b0 >= 0xC0 && b0 <= 0xDF) {
            if (n - i - 1 < 1) return kEncodingMalformed;
            out.AppendUnit(static_cast<char16_t>(((b0 & 0x1F) << 6) | (b[i + 1] & 0x3F)));
            i += 2;
        } else {
            return kEncodingMalformed;
        }
    }
    return status;
}

int32_t GUTF8Encoding::ConvertFrom(const GBuffer& source, const GEncoding* sourceEncoding, GBuffer& out) const {
    out.Clear();
    GBuffer unicode;
    const int32_t status = sourceEncoding->ToUnicode(source, GUnicodeEncoding::Instance(), unicode);
    if (status & kEncodingMalformed) return status;
    const int32_t n = unicode.Length() / 2;
    if (n <= GBuffer::kMaxCapacity / 3 - 2) out.Reserve(n * 3);
    const uint8_t* units = unicode.Data();
    for (int32_t i = 0; i < n; ++i) {
        char16_t u;
        std::memcpy(&u, units + 2 * i, 2);
        if (u < 0x80) {
            out.AppendByte(static_cast<uint8_t>(u));
        } else if (u < 0x800) {
            out.AppendByte(static_cast<uint8_t>(0xC0 | (u >> 6)));
            out.AppendByte(static_cast<uint8_t>(0x80 | (u & 0x3F)));
        } else {
            // Surrogates too: each unit of a pair becomes a sequence of its own.
            out.AppendByte(static_cast<uint8_t>(0xE0 | (u >> 12)));
            out.AppendByte(static_cast<uint8_t>(0x80 | ((u >> 6) & 0x3F)));
            out.AppendByte(static_cast<uint8_t>(0x80 | (u & 0x3F)));
        }
    }
    return status;
}

bool GUTF8Encoding::GlyphNameOf(const GCharCode& code, GBuffer& name) const {
    name.Clear();
    GBuffer bytes;
    code.ToBuffer(bytes);
    GBuffer units;
    if (ToUnicode(bytes, nullptr, units) != kEncodingExact) return false;
    GCharCode unicodeCode;
    unicodeCode.FromUnits(units);
    return GUnicodeEncoding::Instance()->GlyphNameOf(unicodeCode, name);
}

void GUTF8Encoding::CodeOfGlyphName(const GBuffer& name, GCharCode& code) const {
    code.Clear();
    GUnicodeEncoding* unicode = GUnicodeEncoding::Instance();
    GCharCode value;
    unicode->CodeOfGlyphName(name, value);
    if (value.Length() != 2) return;
    GBuffer units;
    value.ToUnits(units);
    GBuffer bytes;
    ConvertFrom(units, unicode, bytes);
    code.Set(bytes.Data(), bytes.Length());
}

GBuffer GUTF8Encoding::Name() const { return GBuffer("UTF-8Encoding"); }
