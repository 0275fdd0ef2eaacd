#pragma once
// An encoding of one of the system's code pages (codes of one to four bytes).
#include "GCustomEncoding.h"

class GPlatformEncoding : public GCustomEncoding {
public:
    // The encodings of the default code page and of the Japanese code page
    // 932, from the platform encoding factory.
    static GPlatformEncoding* Default();
    static GPlatformEncoding* ShiftJIS();

    bool GlyphNameOf(const GCharCode& code, GBuffer& name) const override;
    void CodeOfGlyphName(const GBuffer& name, GCharCode& code) const override;

    // Precomposes Unicode text in place.
    virtual void Fold(GBuffer& text) const = 0;
};
