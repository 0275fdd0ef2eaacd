/*
 * Declares a common base that keeps the anchor and runs the layout steps, and three classes that
 * differ in which point of the line the anchor marks. The base's Layout calls the derived
 * ComputeAnchor when it needs a fresh anchor, and each derived Reflow brings the glyphs back to
 * the stored one.
 */
#pragma once
// Line layouts that hold a text at an anchor: the left end of its first
// glyph, the middle of the line, or the right end of its last glyph. Made
// fresh for a text, the anchor and spacing come from where the glyphs
// stand; made from a template, they come from the template.
#include "GtxTextLineLayout.h"

class GtxAlignedLineLayout : public GtxTextLineLayout {
public:
    // The relayout flag has no effect in this implementation.
    void Layout(GtxEditText& text, bool relayout) override;
    void SetCharacterSpacing(GtxEditText& text, double amount, GtxReflowCommandMap* commands) override;
    void SetSpaceSpacing(GtxEditText& text, double amount, GtxReflowCommandMap* commands) override;

    // Must set fAnchor. Layout calls it after sorting and with more than two glyphs present, so
    // implementations may index the first and the last content glyph without checking.
    virtual void ComputeAnchor(GtxEditText& text) = 0;

    const GtxPoint& Anchor() const { return fAnchor; }

protected:
    explicit GtxAlignedLineLayout(double angle) : GtxTextLineLayout(angle) {}
    // For building from a template: the anchor is taken over here, and the flag goes on to the
    // base class.
    GtxAlignedLineLayout(const GtxAlignedLineLayout& source, bool copied)
        : GtxTextLineLayout(source, copied), fAnchor(source.fAnchor) {}
    GtxAlignedLineLayout(const GtxPoint& anchor, double characterAmount, double spaceAmount, double angle)
        : GtxTextLineLayout(characterAmount, spaceAmount, angle), fAnchor(anchor) {}

    // The fixed point of the line. Reflow reads it but does not change it, so repeated reflows do
    // not let the line drift.
    GtxPoint fAnchor;
};

// Keeps the start of the first content glyph in place; changes in width show at the right end.
class GtxLeftAlignedLineLayout : public GtxAlignedLineLayout {
public:
    GtxLeftAlignedLineLayout(GtxEditText& text, double angle);
    GtxLeftAlignedLineLayout(GtxEditText& text, const GtxLeftAlignedLineLayout& layoutTemplate);
    GtxLeftAlignedLineLayout(const GtxPoint& anchor, double characterAmount, double spaceAmount, double angle)
        : GtxAlignedLineLayout(anchor, characterAmount, spaceAmount, angle) {}

    // Uses the implicit copy constructor and not the template constructor, so the layout's state
    // is copied as it stands. The caller owns the result.
    GtxEditTextLayout* Clone() const override { return new GtxLeftAlignedLineLayout(*this); }
    void GetKind(int32_t& kind, int32_t& alignment) const override;
    void Reflow(GtxEditText& text, GtxReflowCommandMap* commands) override;
    void ComputeAnchor(GtxEditText& text) override;
};

// Keeps the middle of the line in place, so a change in width is shared equally by both ends.
class GtxCenteredLineLayout : public GtxAlignedLineLayout {
public:
    GtxCenteredLineLayout(GtxEditText& text, double angle);
    GtxCenteredLineLayout(GtxEditText& text, const GtxCenteredLineLayout& layoutTemplate);
    GtxCenteredLineLayout(const GtxPoint& anchor, double characterAmount, double spaceAmount, double angle)
        : GtxAlignedLineLayout(anchor, characterAmount, spaceAmount, angle) {}

    GtxEditTextLayout* Clone() const override { return new GtxCenteredLineLayout(*this); }
    void GetKind(int32_t& kind, int32_t& alignment) const override;
    void Reflow(GtxEditText& text, GtxReflowCommandMap* commands) override;
    void ComputeAnchor(GtxEditText& text) override;
};

// Keeps the end of the last content glyph in place; changes in width show at the left end.
class GtxRightAlignedLineLayout : public GtxAlignedLineLayout {
public:
    GtxRightAlignedLineLayout(GtxEditText& text, double angle);
    GtxRightAlignedLineLayout(GtxEditText& text, const GtxRightAlignedLineLayout& layoutTemplate);
    GtxRightAlignedLineLayout(const GtxPoint& anchor, double characterAmount, double spaceAmount, double angle)
        : GtxAlignedLineLayout(anchor, characterAmount, spaceAmount, angle) {}

    GtxEditTextLayout* Clone() const override { return new GtxRightAlignedLineLayout(*this); }
    void GetKind(int32_t& kind, int32_t& alignment) const override;
    void Reflow(GtxEditText& text, GtxReflowCommandMap* commands) override;
    void ComputeAnchor(GtxEditText& text) override;
};
