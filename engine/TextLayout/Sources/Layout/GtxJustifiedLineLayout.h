#pragma once
// A line held between a start and an end point: every glyph's advance is
// stretched by one factor per page axis so that the first glyph starts at
// the line start and the last one ends at the line end. Spacing is kept as
// a ratio of each glyph's extent; fixed spacing changes do not apply.
#include "GtxTextLineLayout.h"

class GtxJustifiedLineLayout : public GtxTextLineLayout {
public:
    GtxJustifiedLineLayout(GtxEditText& text, double angle);
    GtxJustifiedLineLayout(GtxEditText& text, const GtxJustifiedLineLayout& layoutTemplate);

    GtxEditTextLayout* Clone() const override { return new GtxJustifiedLineLayout(*this); }
    void GetKind(int32_t& kind, int32_t& alignment) const override;
    void Layout(GtxEditText& text, bool relayout) override;
    GtxVector GetGlyphSpacing(const GtxEditTextGlyphBase& glyph, int32_t index) const override;
    void SetCharacterSpacing(GtxEditText& text, double amount, GtxReflowCommandMap* commands) override;
    void SetSpaceSpacing(GtxEditText& text, double amount, GtxReflowCommandMap* commands) override;
    void Reflow(GtxEditText& text, GtxReflowCommandMap* commands) override;

    virtual void ComputeLineEnds(GtxEditText& text, bool measure);
    virtual void MeasureRatios(GtxEditText& text);

    const GtxPoint& LineStart() const { return fLineStart; }
    const GtxPoint& LineEnd() const { return fLineEnd; }
    const GtxVector& CharacterRatio() const { return fCharacterRatio; }
    const GtxVector& SpaceRatio() const { return fSpaceRatio; }

private:
    GtxPoint fLineStart;
    GtxPoint fLineEnd;
    GtxVector fCharacterRatio;
    GtxVector fSpaceRatio;
};
