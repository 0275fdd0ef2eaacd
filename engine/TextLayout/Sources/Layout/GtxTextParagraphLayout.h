#pragma once
// What the four paragraph layouts share: a text set as several lines inside
// a frame of the baseline's frame (its width is the line length), read from
// the top line down and each line from left to right. The base recognises
// the lines of text that already stands on a page, measures the step from
// one baseline to the next, keeps the frame and moves it, and moves the
// caret across lines; breaking the text into lines and placing them belong
// to the alignments.
#include "GTable.h"
#include "GtxEditTextLayout.h"

using GtxLineTable = GTable<int32_t>;

class GtxTextParagraphLayout : public GtxEditTextLayout {
public:
    void Layout(GtxEditText& text, bool relayout) override;
    bool IsBefore(const GtxEditTextGlyphBase& a, const GtxEditTextGlyphBase& b) const override;
    GtxVector GetGlyphSpacing(const GtxEditTextGlyphBase& glyph, int32_t index) const override;
    GtxVector GetCharacterSpacing() const override { return fCharacterSpacing; }
    GtxVector GetSpaceSpacing() const override { return fSpaceSpacing; }
    void SetCharacterSpacing(GtxEditText& text, double amount, GtxReflowCommandMap* commands) override;
    void SetSpaceSpacing(GtxEditText& text, double amount, GtxReflowCommandMap* commands) override;
    int32_t MoveCaret(GtxEditText& text, int32_t index, int32_t direction, int32_t unit) override;
    double GetAngle() const override { return fAngle; }
    // The frame grown by the margin on every side.
    GtxLineQuad GetFrameQuad(double margin) const override;
    void MoveFrameEdge(GtxEditText& text, int32_t edge, const GtxVector& delta) override;
    void Move(GtxEditText& text, const GtxVector& delta, GtxReflowCommandMap* commands) override;

    // The settings of a text without glyphs, from the default metrics.
    virtual void InitEmpty(const GtxEditTextGlyphBase& startGlyph);
    // One line holding only the end glyph.
    virtual void LayoutEmptyLines(GtxEditText& text);
    // Finds the lines of a text sorted in reading order from where its
    // glyphs stand, measures the spacing vectors (with `measure`), computes
    // one anchor per line and puts a line break before every line but the first.
    virtual void RecogniseLines(GtxEditText& text, bool measure);
    virtual void ComputeLineAnchors(GtxEditText& text, const GtxLineTable& lineStarts, const GtxLineTable& lineEnds,
                                    bool measure) = 0;
    virtual void MeasureLineAdvance(GtxEditText& text);
    // The bounding box of the text's lines in the baseline's frame and its
    // quad on the page; false when the text has no line.
    virtual bool GetTextBounds(GtxEditText& text, GtxRectangle& rectangle, GtxLineQuad& quad);
    virtual void ComputeOrigin(GtxEditText& text, GtxPoint& origin) = 0;
    // Puts the origin and the anchors on the frame's reference edge.
    virtual void AnchorToFrame(GtxEditText& text) = 0;
    // Moves the anchors that follow the dragged edge.
    virtual void TransformEdgeAnchors(GtxEditText& text, int32_t edge, const GtxMatrix& transform) = 0;
    virtual void TransformAnchors(GtxEditText& text, const GtxMatrix& transform) = 0;
    // The spacing change of the mask's glyphs to `amount` along the
    // baseline; `current` is the vector that follows it.
    virtual void ApplySpacing(GtxEditText& text, double amount, int32_t mask, GtxVector& current);

    bool IsCopied() const { return fCopied; }
    const GtxLineQuad& Bounds() const { return fBounds; }
    const GtxPoint& Origin() const { return fOrigin; }
    const GtxRectangle& Frame() const { return fFrame; }
    const GtxVector& LineAdvance() const { return fLineAdvance; }
    const GtxMatrix& ToPage() const { return fToPage; }
    const GtxMatrix& ToLocal() const { return fToLocal; }

protected:
    // Fresh, for a text.
    explicit GtxTextParagraphLayout(double angle);
    // A copy of a template for a text: its settings, matrices of its angle.
    explicit GtxTextParagraphLayout(const GtxTextParagraphLayout& layoutTemplate, bool copied);
    // A template of a frame and an origin (page coordinates), the spacing
    // amounts along the baseline and the distance between baselines.
    GtxTextParagraphLayout(const GtxRectangle& frame, const GtxPoint& origin, double characterAmount,
                           double spaceAmount, double lineAdvance, double angle);
    GtxTextParagraphLayout(const GtxTextParagraphLayout&) = default;

    // The local y of a page point.
    double LocalY(const GtxPoint& p) const { return fToLocal.Apply(p).y; }
    // The page point at local x `x` on the baseline through `p`.
    GtxPoint OnBaseline(double x, const GtxPoint& p) const { return fToPage.Apply(GtxPoint(x, LocalY(p))); }
    void PlaceStartGlyph(GtxEditText& text) const;
    // The spacing vector that a glyph of that kind takes.
    GtxVector SpacingOfKind(const GtxEditTextGlyphBase& glyph) const;

    bool fCopied;
    GtxLineQuad fBounds;
    GtxPoint fOrigin;
    GtxRectangle fFrame;
    double fAngle;
    GtxVector fCharacterSpacing;
    GtxVector fSpaceSpacing;
    GtxVector fLineAdvance;
    GtxMatrix fToPage;
    GtxMatrix fToLocal;
};

// The comparison tolerance of the reading order and of line recognition.
constexpr double kGtxSameBaseline = 0.01;
