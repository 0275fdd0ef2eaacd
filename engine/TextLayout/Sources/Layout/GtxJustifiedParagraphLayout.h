#pragma once
// A paragraph set flush with both sides of its frame: each line runs from
// a start anchor on the left edge to an end anchor on the right edge, its
// glyphs' advances stretched by one factor per page axis. Line breaks are
// chosen so that the running average spacing-to-extent ratio of the lines
// stays nearest to the text's natural one; a last line that fits keeps its
// natural spacing. Each line's stretch is kept so that the next reflow
// undoes it before breaking the text again.
#include "GtxAlignedParagraphLayout.h"

using GtxVectorTable = GTable<GtxVector>;

class GtxJustifiedParagraphLayout : public GtxAlignedParagraphLayout {
public:
    GtxJustifiedParagraphLayout(GtxEditText& text, double angle);
    GtxJustifiedParagraphLayout(GtxEditText& text, const GtxJustifiedParagraphLayout& layoutTemplate);

    GtxEditTextLayout* Clone() const override { return new GtxJustifiedParagraphLayout(*this); }
    void GetKind(int32_t& kind, int32_t& alignment) const override;
    // The glyph's extent times its line's ratio; none for a glyph in no line.
    GtxVector GetGlyphSpacing(const GtxEditTextGlyphBase& glyph, int32_t index) const override;
    // Justified text has no fixed spacing to change.
    void SetCharacterSpacing(GtxEditText& text, double amount, GtxReflowCommandMap* commands) override;
    void SetSpaceSpacing(GtxEditText& text, double amount, GtxReflowCommandMap* commands) override;
    void Reflow(GtxEditText& text, GtxReflowCommandMap* commands) override;
    void ComputeLineAnchors(GtxEditText& text, const GtxLineTable& lineStarts, const GtxLineTable& lineEnds,
                            bool measure) override;
    void ComputeOrigin(GtxEditText& text, GtxPoint& origin) override;
    void AnchorToFrame(GtxEditText& text) override;
    void TransformEdgeAnchors(GtxEditText& text, int32_t edge, const GtxMatrix& transform) override;
    void TransformAnchors(GtxEditText& text, const GtxMatrix& transform) override;
    void BreakLines(GtxEditText& text, const GtxWordRuns& runs, GtxLineTable& lineStarts,
                    GtxLineTable& lineEnds) override;
    bool FitAnchors(GtxEditText& text, const GtxLineTable& lineStarts, const GtxLineTable& lineEnds) override;
    void PlaceLines(GtxEditText& text, GtxReflowCommandMap* commands, const GtxLineTable& lineStarts,
                    const GtxLineTable& lineEnds) override;

    // Both points onto the frame's edges, on their mean baseline.
    virtual void SnapLineEnds(GtxPoint& start, GtxPoint& end) const;
    // Gives every line the spacings it had before its last stretch.
    virtual void UndoStretch(GtxEditText& text);
    // The factor that makes first..lastVisible span `target`.
    virtual GtxVector ComputeStretch(const GtxEditText& text, const GtxVector& target, int32_t first,
                                     int32_t lastVisible, int32_t last) const;
    // The factor that makes one glyph's advance `target`; not clamped.
    virtual GtxVector ComputeGlyphStretch(const GtxEditText& text, const GtxVector& target, int32_t index) const;
    // The extents and the stretched spacings of the content glyphs
    // first..last; the glyphs are not changed.
    virtual void ApplyStretch(const GtxEditText& text, const GtxVector& factor, int32_t first, int32_t last,
                              GtxVectorTable& extents, GtxVectorTable& spacings) const;
    virtual GtxVector AverageRatio(const GtxVectorTable& extents, const GtxVectorTable& spacings) const;
    virtual void MeasureLineStretch(GtxEditText& text, const GtxLineTable& lineStarts, const GtxLineTable& lineEnds,
                                    GtxVectorTable& stretches);
    // The natural spacings of a last line and its width; false (tables
    // emptied) when that width does not fit the span.
    virtual bool FitNaturalLastLine(GtxEditText& text, const GtxVector& span, int32_t first, int32_t lastVisible,
                                    int32_t last, GtxVectorTable& extents, GtxVectorTable& spacings,
                                    GtxVector& width);
    virtual void UpdateAverageSpacing(GtxEditText& text);

    const GtxVector& TargetRatio() const { return fTargetRatio; }
    const GtxVectorTable& LineStretch() const { return fLineStretch; }
    const GtxVectorTable& LineRatios() const { return fLineRatios; }
    const GtxAnchorTable& StartAnchors() const { return fStartAnchors; }
    const GtxAnchorTable& EndAnchors() const { return fEndAnchors; }

private:
    GtxJustifiedParagraphLayout(const GtxJustifiedParagraphLayout&) = default;

    // The text the layout was made for: a glyph's spacing depends on its line.
    const GtxEditText* fText;
    GtxVector fTargetRatio;
    GtxVectorTable fLineStretch;
    GtxVectorTable fLineRatios;
    GtxAnchorTable fStartAnchors;
    GtxAnchorTable fEndAnchors;
};
