#pragma once
// What the four line layouts share: glyphs read along one baseline, the
// spacing vectors of visible and of space-like glyphs, the bounds of the
// line, and caret movement by glyph, word and whole text.
#include "GtxEditTextLayout.h"

class GtxTextLineLayout : public GtxEditTextLayout {
public:
    bool IsBefore(const GtxEditTextGlyphBase& a, const GtxEditTextGlyphBase& b) const override;
    GtxVector GetGlyphSpacing(const GtxEditTextGlyphBase& glyph, int32_t index) const override;
    GtxVector GetCharacterSpacing() const override { return fCharacterSpacing; }
    GtxVector GetSpaceSpacing() const override { return fSpaceSpacing; }
    int32_t MoveCaret(GtxEditText& text, int32_t index, int32_t direction, int32_t unit) override;
    double GetAngle() const override { return fAngle; }
    // The bounds of the line; a line has no margin.
    GtxLineQuad GetFrameQuad(double margin) const override;
    // A line has no frame to drag and moves only by reflowing.
    void MoveFrameEdge(GtxEditText& text, int32_t edge, const GtxVector& delta) override;
    void Move(GtxEditText& text, const GtxVector& delta, GtxReflowCommandMap* commands) override;

    // Derives the glyphs' own spacings from where they stand and, with
    // `measure`, the two spacing vectors from them; the last content glyph
    // gets the vector of its kind.
    virtual void MeasureSpacing(GtxEditText& text, bool measure);
    virtual void UpdateBounds(GtxEditText& text);

    bool IsCopied() const { return fCopied; }
    const GtxMatrix& ToLocal() const { return fToLocal; }

protected:
    // Fresh, for a text.
    explicit GtxTextLineLayout(double angle);
    // A copy of a template for a text.
    explicit GtxTextLineLayout(const GtxTextLineLayout& source, bool copied);
    // A template: the amounts along the baseline; the matrix stays the identity.
    GtxTextLineLayout(double characterAmount, double spaceAmount, double angle);

    // Sets both spacing vectors to the default metrics' advances, rotated.
    void UseDefaultSpacing();
    // The spacing change of the visible glyphs (or of the space-like ones)
    // to `amount` along the baseline, then a reflow.
    void ChangeSpacing(GtxEditText& text, double amount, bool spaces, GtxReflowCommandMap* commands);

    bool fCopied;
    GtxLineQuad fBounds;
    double fAngle;
    GtxVector fCharacterSpacing;
    GtxVector fSpaceSpacing;
    GtxMatrix fToLocal;
};
