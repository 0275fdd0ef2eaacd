#pragma once
// UTF-8 of every character: a four-byte sequence is read as a surrogate pair
// and a pair is written as one; a byte that starts no well-formed sequence
// (over-long forms, encoded surrogates, beyond U+10FFFF, cut off) reads as
// U+FFFD and reading goes on. A surrogate pair written unit by unit, three
// bytes each, is how texts with such characters were stored before: it
// still reads as the pair.
#include <cstdint>

#include "GEncoding.h"

class GUTF8Encoding : public GEncoding {
public:
    GUTF8Encoding() {}

    // The shared instance, made on first use when none was set.
    static GUTF8Encoding* Instance();
    // Takes a counted reference to `instance` and releases the previous one
    // (null just releases).
    static void SetInstance(GUTF8Encoding* instance);

    int32_t ConvertFrom(const GBuffer& source, const GEncoding* sourceEncoding, GBuffer& out) const override;
    int32_t ToUnicode(const GBuffer& source, const GEncoding* unicode, GBuffer& out) const override;
    bool GlyphNameOf(const GCharCode& code, GBuffer& name) const override;
    void CodeOfGlyphName(const GBuffer& name, GCharCode& code) const override;
    GBuffer Name() const override;

    // The sequence at the start of the n bytes. A well-formed one gives its
    // code point and `length` its bytes; otherwise -1, and `length` the bytes
    // that started a sequence before it went wrong (at least 1; n of 0 or
    // less gives 0), which stand for one replacement character.
    static int32_t DecodeSequence(const uint8_t* bytes, int32_t n, int32_t& length);
    // The bytes of code point `code` (at most U+10FFFF) in `out`; returns
    // how many (1 to 4). A surrogate gets the three bytes of its bits.
    static int32_t EncodeSequence(uint32_t code, uint8_t (&out)[4]);
};
