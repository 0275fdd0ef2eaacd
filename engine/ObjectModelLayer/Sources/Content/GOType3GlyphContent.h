#pragma once
// The content of one glyph of a Type 3 font.
#include "GOContent.h"

class GOType3GlyphContent : public GOContent {
public:
    using GOContent::GOContent;

    static constexpr int32_t kKind = 8;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;

    // What the glyph's "d0" or "d1" operator says: the width, and for "d1"
    // the glyph box (left, bottom, right, top).
    void SetGlyphWidth(double width) { fWidth = width; }
    void SetGlyphBox(double left, double bottom, double right, double top) {
        fBox[0] = left;
        fBox[1] = bottom;
        fBox[2] = right;
        fBox[3] = top;
        fHasBox = true;
    }
    double GetGlyphWidth() const { return fWidth; }
    bool HasGlyphBox() const { return fHasBox; }
    const double* GetGlyphBox() const { return fBox; }

private:
    double fWidth = 0;
    double fBox[4] = {0, 0, 0, 0};
    bool fHasBox = false;
};
