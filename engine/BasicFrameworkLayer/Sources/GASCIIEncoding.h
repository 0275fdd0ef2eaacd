#pragma once
// 7-bit ASCII: the bytes 0x07 to 0x7F are the characters of the same number;
// the other bytes have no character.
#include "GEncoding.h"

class GASCIIEncoding : public GEncoding {
public:
    GASCIIEncoding() {}

    // The shared instance, made on first use when none was set.
    static GASCIIEncoding* Instance();
    // Takes a counted reference to `instance` and releases the previous one
    // (null just releases).
    static void SetInstance(GASCIIEncoding* instance);

    int32_t ConvertFrom(const GBuffer& source, const GEncoding* sourceEncoding, GBuffer& out) const override;
    int32_t ToUnicode(const GBuffer& source, const GEncoding* unicode, GBuffer& out) const override;
    bool GlyphNameOf(const GCharCode& code, GBuffer& name) const override;
    void CodeOfGlyphName(const GBuffer& name, GCharCode& code) const override;
    GBuffer Name() const override;
};
