#pragma once
// Paragraphs broken into lines by width: the text is cut into word runs
// (a break may follow a space, a gap or a punctuation mark), lines are
// filled greedily up to the frame's width, a word wider than the frame is
// cut glyph by glyph, and the frame's bottom follows the text. The left,
// centred and right layouts hold each line at an anchor: the start of its
// first glyph, the middle of the line, or the end of its last visible glyph.
#include <vector>

#include "GtxEditText.h"
#include "GtxTextParagraphLayout.h"

using GtxAnchorTable = GTable<GtxPoint>;
using GtxWordRuns = std::vector<GtxWordRun>;

class GtxAlignedParagraphLayout : public GtxTextParagraphLayout {
public:
    // Breaks the whole text again and places its lines; the caret and the
    // selection keep their glyphs. A text without a selection is left alone.
    void Reflow(GtxEditText& text, GtxReflowCommandMap* commands) override;

    virtual void BuildWordRuns(GtxEditText& text, GtxWordRuns& runs);
    virtual void BreakLines(GtxEditText& text, const GtxWordRuns& runs, GtxLineTable& lineStarts,
                            GtxLineTable& lineEnds);
    // True when the number of lines changed.
    virtual bool FitAnchors(GtxEditText& text, const GtxLineTable& lineStarts, const GtxLineTable& lineEnds) = 0;
    virtual void PlaceLines(GtxEditText& text, GtxReflowCommandMap* commands, const GtxLineTable& lineStarts,
                            const GtxLineTable& lineEnds) = 0;
    // The frame's bottom moves to the text's bottom.
    virtual void FitFrameBottom(GtxEditText& text);

protected:
    using GtxTextParagraphLayout::GtxTextParagraphLayout;
    GtxAlignedParagraphLayout(const GtxAlignedParagraphLayout&) = default;

    // The fitting part of a run wider than `maxWidth` and the remainder:
    // at least the run's first glyph fits. False when there is nothing to cut.
    bool SplitRun(const GtxEditText& text, const GtxWordRun& run, double maxWidth, GtxWordRun& fitting,
                  GtxWordRun& remainder) const;
    static void TransformAnchorTable(const GtxMatrix& transform, GtxAnchorTable& anchors);
};

// What the left, centred and right layouts share: one anchor per line at
// the line's reference point (by the alignment that GetKind gives), kept
// while the line is unchanged and put on the frame's reference x otherwise.
class GtxAnchoredParagraphLayout : public GtxAlignedParagraphLayout {
public:
    void ComputeLineAnchors(GtxEditText& text, const GtxLineTable& lineStarts, const GtxLineTable& lineEnds,
                            bool measure) override;
    void ComputeOrigin(GtxEditText& text, GtxPoint& origin) override;
    void AnchorToFrame(GtxEditText& text) override;
    // The anchors and the origin follow a dragged edge as the reference x does.
    void TransformEdgeAnchors(GtxEditText& text, int32_t edge, const GtxMatrix& transform) override;
    void TransformAnchors(GtxEditText& text, const GtxMatrix& transform) override;
    bool FitAnchors(GtxEditText& text, const GtxLineTable& lineStarts, const GtxLineTable& lineEnds) override;

    const GtxAnchorTable& Anchors() const { return fAnchors; }

protected:
    explicit GtxAnchoredParagraphLayout(double angle) : GtxAlignedParagraphLayout(angle) {}
    GtxAnchoredParagraphLayout(const GtxAnchoredParagraphLayout& layoutTemplate, bool copied)
        : GtxAlignedParagraphLayout(layoutTemplate, copied) {}
    // A template whose first baseline lies `offset` below the frame's top.
    GtxAnchoredParagraphLayout(const GtxRectangle& frame, double offset, int32_t alignment, double characterAmount,
                               double spaceAmount, double lineAdvance, double angle);
    GtxAnchoredParagraphLayout(const GtxAnchoredParagraphLayout&) = default;

    int32_t Alignment() const;
    // Start of the line's first glyph, middle of the line, or end of its
    // last visible glyph.
    GtxPoint ReferencePoint(const GtxEditText& text, int32_t first, int32_t last) const;
    static double ReferenceX(const GtxRectangle& frame, int32_t alignment);

    GtxAnchorTable fAnchors;
};

class GtxLeftAlignParagraphLayout : public GtxAnchoredParagraphLayout {
public:
    GtxLeftAlignParagraphLayout(GtxEditText& text, double angle);
    GtxLeftAlignParagraphLayout(GtxEditText& text, const GtxLeftAlignParagraphLayout& layoutTemplate);
    // A template: the first baseline lies `offset` below the frame's top.
    GtxLeftAlignParagraphLayout(const GtxRectangle& frame, double offset, double characterAmount, double spaceAmount,
        double lineAdvance, double angle);

    GtxEditTextLayout* Clone() const override { return new GtxLeftAlignParagraphLayout(*this); }
    void GetKind(int32_t& kind, int32_t& alignment) const override;
    void PlaceLines(GtxEditText& text, GtxReflowCommandMap* commands, const GtxLineTable& lineStarts,
                    const GtxLineTable& lineEnds) override;

private:
    GtxLeftAlignParagraphLayout(const GtxLeftAlignParagraphLayout&) = default;
};

class GtxCenteredParagraphLayout : public GtxAnchoredParagraphLayout {
public:
    GtxCenteredParagraphLayout(GtxEditText& text, double angle);
    GtxCenteredParagraphLayout(GtxEditText& text, const GtxCenteredParagraphLayout& layoutTemplate);
    GtxCenteredParagraphLayout(const GtxRectangle& frame, double offset, double characterAmount, double spaceAmount,
        double lineAdvance, double angle);

    GtxEditTextLayout* Clone() const override { return new GtxCenteredParagraphLayout(*this); }
    void GetKind(int32_t& kind, int32_t& alignment) const override;
    void PlaceLines(GtxEditText& text, GtxReflowCommandMap* commands, const GtxLineTable& lineStarts,
                    const GtxLineTable& lineEnds) override;

private:
    GtxCenteredParagraphLayout(const GtxCenteredParagraphLayout&) = default;
};

class GtxRightAlignParagraphLayout : public GtxAnchoredParagraphLayout {
public:
    GtxRightAlignParagraphLayout(GtxEditText& text, double angle);
    GtxRightAlignParagraphLayout(GtxEditText& text, const GtxRightAlignParagraphLayout& layoutTemplate);
    GtxRightAlignParagraphLayout(const GtxRectangle& frame, double offset, double characterAmount, double spaceAmount,
        double lineAdvance, double angle);

    GtxEditTextLayout* Clone() const override { return new GtxRightAlignParagraphLayout(*this); }
    void GetKind(int32_t& kind, int32_t& alignment) const override;
    void PlaceLines(GtxEditText& text, GtxReflowCommandMap* commands, const GtxLineTable& lineStarts,
                    const GtxLineTable& lineEnds) override;

private:
    GtxRightAlignParagraphLayout(const GtxRightAlignParagraphLayout&) = default;
};
