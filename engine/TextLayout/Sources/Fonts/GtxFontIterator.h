#pragma once
// A list of fallback fonts, walked in order, for characters that a text's
// own font cannot draw. The position starts before the first font (as after
// Reset); each Next moves to the following font.
#include "GOFontResource.h"

class GEncoding;

class GtxFontIterator {
public:
    virtual ~GtxFontIterator();
    // A new iterator of the same class at the same position; the caller owns it.
    virtual GtxFontIterator* Clone() const = 0;
    // Moves to the next font: true while a font is current, false once the
    // list is used up.
    virtual bool Next() = 0;
    // True before the first font and while a font is current.
    virtual bool IsValid() const = 0;
    // The current font.
    virtual GOFontResource* Font() = 0;
    // The current font's text encoding (none when the font has none).
    virtual const GEncoding* Encoding();
    // Back to before the first font.
    virtual void Reset() = 0;

protected:
    GtxFontIterator() = default;
    GtxFontIterator(const GtxFontIterator&) = default;
    GtxFontIterator& operator=(const GtxFontIterator&) = default;
};

// No fallback fonts at all: never valid, and asking it for a font is an
// engine error (2450).
class GtxEmptyFontIterator : public GtxFontIterator {
public:
    GtxEmptyFontIterator() = default;
    GtxFontIterator* Clone() const override;
    bool Next() override;
    bool IsValid() const override;
    GOFontResource* Font() override;
    const GEncoding* Encoding() override;
    void Reset() override;
};
