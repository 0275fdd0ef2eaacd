/*
 * Converts between UTF-8 bytes and UTF-16 units, and between UTF-8 codes and glyph names. Reading
 * walks the source with DecodeSequence and writes U+FFFD where no sequence fits. Writing first has
 * the source encoding produce UTF-16, then joins surrogate pairs and passes each code point to
 * EncodeSequence. Both directions report substitutions in the status they return. The glyph
 * lookups hold no names of their own: they go through UTF-16 and ask the shared GUnicodeEncoding.
 */
#include "GUTF8Encoding.h"

#include <cstring>

#include "GUnicodeEncoding.h"

namespace {

GSharedEncodingSlot<GUTF8Encoding> gUTF8Instance;

}  // namespace

GUTF8Encoding* GUTF8Encoding::Instance() { return gUTF8Instance.Get(); }

void GUTF8Encoding::SetInstance(GUTF8Encoding* instance) { gUTF8Instance.Set(instance); }

namespace {

constexpr char16_t kReplacementCharacter = 0xFFFD;

bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// A high surrogate's three bytes followed by a low surrogate's: the form
// this encoding used to write characters beyond the Basic Multilingual Plane.
bool IsSplitPair(const uint8_t* b, int32_t n) {
    // The test of n comes first so that b[5] is not read past the end. The second byte tells the
    // halves apart: 0xA0 to 0xAF for a high surrogate, 0xB0 to 0xBF for a low one.
    return n >= 6 && b[0] == 0xED && b[1] >= 0xA0 && b[1] <= 0xAF && IsContinuation(b[2]) && b[3] == 0xED &&
           b[4] >= 0xB0 && b[4] <= 0xBF && IsContinuation(b[5]);
}

// ED A0 BD gives 0xD000 | 0x800 | 0x3D = 0xD83D.
char16_t SplitUnit(const uint8_t* b) { return static_cast<char16_t>(0xD000 | ((b[1] & 0x3F) << 6) | (b[2] & 0x3F)); }

}  // namespace

int32_t GUTF8Encoding::DecodeSequence(const uint8_t* b, int32_t n, int32_t& length) {
    length = n > 0 ? 1 : 0;
    if (n <= 0) return -1;
    const uint8_t b0 = b[0];
    if (b0 < 0x80) return b0;
    int32_t need = 0;
    uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 3;
        if (b0 == 0xE0) low = 0xA0;   // over-long below
        if (b0 == 0xED) high = 0x9F;  // surrogates above
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 4;
        if (b0 == 0xF0) low = 0x90;   // over-long below
        if (b0 == 0xF4) high = 0x8F;  // beyond U+10FFFF above
    } else {
        return -1;  // a continuation byte, an over-long lead or no lead at all
    }
    // The shift leaves the payload bits of the lead: 5, 4 or 3 of them for 2, 3 or 4 bytes. E2 82
    // AC starts with 2, grows to 0x82 and ends as 0x20AC.
    uint32_t code = b0 & (0x7F >> need);
    for (int32_t k = 1; k < need; ++k) {
        if (k >= n) return -1;
        const uint8_t c = b[k];
        if (k == 1 ? (c < low || c > high) : !IsContinuation(c)) return -1;
        code = (code << 6) | (c & 0x3F);
        // Counts only accepted bytes, so a failure leaves the offending byte to be read again: E2
        // 82 41 returns -1 with a length of 2, and 41 then reads as "A".
        length = k + 1;
    }
    return static_cast<int32_t>(code);
}

int32_t GUTF8Encoding::EncodeSequence(uint32_t code, uint8_t (&out)[4]) {
    if (code < 0x80) {
        out[0] = static_cast<uint8_t>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<uint8_t>(0xC0 | (code >> 6));
        out[1] = static_cast<uint8_t>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = static_cast<uint8_t>(0xE0 | (code >> 12));
        out[1] = static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<uint8_t>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<uint8_t>(0xF0 | (code >> 18));
    out[1] = static_cast<uint8_t>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<uint8_t>(0x80 | (code & 0x3F));
    return 4;
}

// A zero byte is read as U+0000 but makes the result inexact.
int32_t GUTF8Encoding::ToUnicode(const GBuffer& source, const GEncoding*, GBuffer& out) const {
    out.Clear();
    const uint8_t* b = source.Data();
    const int32_t n = source.Length();
    // A source byte gives at most one two-byte unit, so n * 2 is enough; the test keeps that
    // product within the buffer's limit.
    if (n <= GBuffer::kMaxCapacity / 2 - 2) out.Reserve(n * 2);
    int32_t status = kEncodingExact;
    int32_t i = 0;
    while (i < n) {
        if (b[i] == 0) {
            out.AppendUnit(u'\0');
            status = kEncodingSubstituted;
            i += 1;
            continue;
        }
        int32_t length = 0;
        const int32_t code = DecodeSequence(b + i, n - i, length);
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper bits 0x3D and lower bits 0x200 give D83D DE00.
            const uint32_t c = static_cast<uint32_t>(code) - 0x10000;
            out.AppendUnit(static_cast<char16_t>(0xD800 | (c >> 10)));
            out.AppendUnit(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
        } else if (code >= 0) {
            out.AppendUnit(static_cast<char16_t>(code));
        } else if (IsSplitPair(b + i, n - i)) {
            // DecodeSequence has refused the first half with a length of 1, so the length must be
            // set to 6 here to step over both halves. The status is left as it was.
            out.AppendUnit(SplitUnit(b + i));
            out.AppendUnit(SplitUnit(b + i + 3));
            length = 6;
        } else {
            out.AppendUnit(kReplacementCharacter);
            status = kEncodingSubstituted;
        }
        // The length is at least 1 while i < n, so the loop always moves on.
        i += length;
    }
    return status;
}

// A surrogate without its partner has no UTF-8 form: it becomes U+FFFD.
int32_t GUTF8Encoding::ConvertFrom(const GBuffer& source, const GEncoding* sourceEncoding, GBuffer& out) const {
    out.Clear();
    GBuffer unicode;
    int32_t status = sourceEncoding->ToUnicode(source, GUnicodeEncoding::Instance(), unicode);
    // Malformed source text ends the conversion with `out` empty.
    if (status & kEncodingMalformed) return status;
    const int32_t n = unicode.Length() / 2;
    // A unit needs at most three bytes, and a pair four for its two units.
    if (n <= GBuffer::kMaxCapacity / 3 - 2) out.Reserve(n * 3);
    const uint8_t* units = unicode.Data();
    const auto unitAt = [units](int32_t i) {
        char16_t u;
        std::memcpy(&u, units + 2 * i, 2);
        return u;
    };
    for (int32_t i = 0; i < n; ++i) {
        uint32_t code = unitAt(i);
        if (code >= 0xD800 && code <= 0xDFFF) {
            const char16_t next = i + 1 < n ? unitAt(i + 1) : 0;
            if (code <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of i keeps
                // the low half from being read again as a lone surrogate.
                code = 0x10000 + ((code - 0xD800) << 10) + (next - 0xDC00);
                ++i;
            } else {
                code = kReplacementCharacter;
                status = kEncodingSubstituted;
            }
        }
        uint8_t bytes[4];
        // EncodeSequence fills `bytes` before Append is entered, since arguments are evaluated
        // before the call.
        out.Append(bytes, EncodeSequence(code, bytes));
    }
    return status;
}

bool GUTF8Encoding::GlyphNameOf(const GCharCode& code, GBuffer& name) const {
    name.Clear();
    GBuffer bytes;
    code.ToBuffer(bytes);
    GBuffer units;
    // Any substitution means the code is not one clean character, so a name found for U+FFFD is
    // not returned for it.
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
    // An unknown name leaves the value empty, and `code` then stays empty too.
    if (value.Length() != 2) return;
    GBuffer units;
    value.ToUnits(units);
    GBuffer bytes;
    ConvertFrom(units, unicode, bytes);
    code.Set(bytes.Data(), bytes.Length());
}

GBuffer GUTF8Encoding::Name() const { return GBuffer("UTF-8Encoding"); }
