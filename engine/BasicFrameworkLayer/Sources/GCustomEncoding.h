#pragma once
// The base of encodings that are written from Unicode by a table or a
// converter of their own: text from any other encoding reaches them through
// Unicode, and, when that loses characters, through glyph names.
#include "GEncoding.h"

class GCustomEncoding : public GEncoding {
public:
    // Through Unicode; when that is lossy, character by character through the
    // source's glyph names and this encoding's codes for them.
    int32_t ConvertFrom(const GBuffer& source, const GEncoding* sourceEncoding, GBuffer& out) const override;

    // Writes Unicode text (UTF-16, machine order) in this encoding.
    virtual int32_t FromUnicode(const GBuffer& unicode, GBuffer& out) const = 0;
};
