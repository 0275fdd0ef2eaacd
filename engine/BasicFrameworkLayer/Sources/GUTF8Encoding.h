#pragma once
// UTF-8 for the characters of the Basic Multilingual Plane: sequences of one
// to three bytes are read, surrogates are written unit by unit.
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
};
