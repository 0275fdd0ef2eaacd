/*
 * Recognises the lines of a paragraph from where its glyphs stand, and keeps the measures needed
 * to lay it out again: origin, frame, two spacing vectors and the advance from line to line.
 * Layout drives the work: it sorts the glyphs, finds the line starts, sets line anchors and
 * inserts line breaks, then either measures the text or keeps the values copied from a template.
 * The frame is held in axes turned with the baseline, while the bounds are the same rectangle as a
 * quad on the page. Code that changes one must bring the other into step, because Move rebuilds
 * the frame from the bounds.
 */
#include "GtxTextParagraphLayout.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "GNumerics.h"
#include "GtxEditText.h"

GtxTextParagraphLayout::GtxTextParagraphLayout(double angle)
    : fCopied(false),
      fAngle(angle),
      fToPage(GtxMatrix::ToPage(angle)),
      fToLocal(GtxMatrix::ToLocal(angle)) {}

// Both matrices are built from the angle instead of copied, since a template leaves its own at the
// identity. The bounds can be derived only after the frame and the page matrix are set.
GtxTextParagraphLayout::GtxTextParagraphLayout(const GtxTextParagraphLayout& layoutTemplate, bool copied)
    : fCopied(copied),
      fOrigin(layoutTemplate.fOrigin),
      fFrame(layoutTemplate.fFrame),
      fAngle(layoutTemplate.fAngle),
      fCharacterSpacing(layoutTemplate.fCharacterSpacing),
      fSpaceSpacing(layoutTemplate.fSpaceSpacing),
      fLineAdvance(layoutTemplate.fLineAdvance),
      fToPage(GtxMatrix::ToPage(layoutTemplate.fAngle)),
      fToLocal(GtxMatrix::ToLocal(layoutTemplate.fAngle)) {
    fBounds = GtxQuadOf(fFrame, fToPage);
}

// A template takes its amounts in the paragraph's own axes and stores the vectors and origin
// turned to the page. The line advance is given as a positive distance and negated: 14 at angle 0
// becomes (0, -14), one line down.
GtxTextParagraphLayout::GtxTextParagraphLayout(const GtxRectangle& frame, const GtxPoint& origin,
                                               double characterAmount, double spaceAmount, double lineAdvance,
                                               double angle)
    : fCopied(false),
      fOrigin(GtxRotate(origin, angle)),
      fFrame(frame),
      fAngle(angle),
      fCharacterSpacing(GtxRotate(GtxVector(characterAmount, 0.0), angle)),
      fSpaceSpacing(GtxRotate(GtxVector(spaceAmount, 0.0), angle)),
      fLineAdvance(GtxRotate(GtxVector(0.0, -lineAdvance), angle)) {}

// The glyph at index 0 gets the same point twice and so has no extent. It has to be placed again
// whenever the origin changes.
void GtxTextParagraphLayout::PlaceStartGlyph(GtxEditText& text) const {
    text.GlyphAt(0)->SetPosition(fOrigin, fOrigin);
}

// Space-like is tested first, so a glyph matching both masks gets the space vector; one matching
// neither adds nothing.
GtxVector GtxTextParagraphLayout::SpacingOfKind(const GtxEditTextGlyphBase& glyph) const {
    if (glyph.IsOf(kGtxSpaceLikeMask)) return fSpaceSpacing;
    if (glyph.IsOf(kGtxVisibleMask)) return fCharacterSpacing;
    return GtxVector();
}

// A copied layout keeps its template's spacing, origin, advance and frame and only finds the
// lines. A fresh one measures them from the text, or takes default metrics when there are at most
// two glyphs. MeasureLineAdvance must follow RecogniseLines, because it counts the breaks inserted
// there.
void GtxTextParagraphLayout::Layout(GtxEditText& text, bool relayout) {
    // Lines are recognised afresh: breaks of an earlier layout would be read as glyphs.
    text.DeleteLineBreaks();
    if (fCopied) {
        text.SortGlyphsInLines(fToLocal, kGtxSameBaseline);
        RecogniseLines(text, false);
        PlaceStartGlyph(text);
    } else if (text.GlyphCount() <= 2) {
        InitEmpty(*text.GlyphAt(0));
        LayoutEmptyLines(text);
    } else {
        text.SortGlyphsInLines(fToLocal, kGtxSameBaseline);
        RecogniseLines(text, true);
        ComputeOrigin(text, fOrigin);
        PlaceStartGlyph(text);
        MeasureLineAdvance(text);
    }
    if (relayout) {
        AnchorToFrame(text);
        PlaceStartGlyph(text);
    }
}

// Reading order: from the higher baseline to the lower, and from left to right where two baselines
// agree within the tolerance. A glyph at y 700 comes before one at 686 whatever their x.
bool GtxTextParagraphLayout::IsBefore(const GtxEditTextGlyphBase& a, const GtxEditTextGlyphBase& b) const {
    GEngineToleranceScope tolerance(GtxReflowTolerance());
    const GtxPoint pa = fToLocal.Apply(a.Start()), pb = fToLocal.Apply(b.Start());
    if (GIsEqualDouble(pa.y, pb.y, kGtxSameBaseline, false)) return pa.x < pb.x;
    return pa.y > pb.y;
}

GtxVector GtxTextParagraphLayout::GetGlyphSpacing(const GtxEditTextGlyphBase& glyph, int32_t) const {
    return SpacingOfKind(glyph);
}

void GtxTextParagraphLayout::SetCharacterSpacing(GtxEditText& text, double amount, GtxReflowCommandMap* commands) {
    ApplySpacing(text, amount, kGtxVisibleMask, fCharacterSpacing);
    Reflow(text, commands);
}

void GtxTextParagraphLayout::SetSpaceSpacing(GtxEditText& text, double amount, GtxReflowCommandMap* commands) {
    ApplySpacing(text, amount, kGtxSpaceLikeMask, fSpaceSpacing);
    Reflow(text, commands);
}

void GtxTextParagraphLayout::ApplySpacing(GtxEditText& text, double amount, int32_t mask, GtxVector& current) {
    GtxLayoutSupport::ChangeSpacing(text, amount, fAngle, fToLocal, mask, current);
}

// Up and down go to the glyph of the adjacent line nearest to the current start point. The index
// comes back unchanged when it is out of range or there is no line on that side.
int32_t GtxTextParagraphLayout::MoveCaret(GtxEditText& text, int32_t index, int32_t direction, int32_t unit) {
    if (direction != kGtxCaretUp && direction != kGtxCaretDown)
        return GtxLayoutSupport::MoveCaretAlong(text.Cursor(), index, direction, unit);
    if (index < 0 || index >= text.GlyphCount()) return index;
    int32_t first = 0, last = 0;
    if (!text.Cursor().AdjacentLine(index, direction == kGtxCaretDown, first, last)) return index;
    return text.NearestGlyph(first, last, text.StartPointOf(index));
}

GtxLineQuad GtxTextParagraphLayout::GetFrameQuad(double margin) const {
    const GtxRectangle grown{fFrame.x0 - margin, fFrame.y0 - margin, fFrame.x1 + margin, fFrame.y1 + margin};
    return GtxQuadOf(grown, fToPage);
}

void GtxTextParagraphLayout::MoveFrameEdge(GtxEditText& text, int32_t edge, const GtxVector& delta) {
    // Only the part of the drag along the baseline counts: a delta of (3, 4) gives 3 at angle 0
    // and 4 at 90 degrees.
    const double m = fToLocal.LocalX(delta);
    if (edge == kGtxFrameLeft)
        fFrame.x0 += m;
    else if (edge == kGtxFrameRight)
        fFrame.x1 += m;
    fBounds = GtxQuadOf(fFrame, fToPage);
    // Along the baseline: (m cos, m sin) of the angle, an unbounded drag
    // leaving the other axis alone.
    TransformEdgeAnchors(text, edge, GtxMatrix::Translation(fToPage.Apply(GtxPoint(m, 0.0))));
    PlaceStartGlyph(text);
}

void GtxTextParagraphLayout::Move(GtxEditText& text, const GtxVector& delta, GtxReflowCommandMap* commands) {
    const GtxMatrix t = GtxMatrix::Translation(delta);
    for (GtxPoint& corner : fBounds.corners) corner = t.Apply(corner);
    // The frame is the smallest rectangle around the moved corners in the paragraph's axes, which
    // keeps x0 <= x1 and y0 <= y1.
    GtxRectangle frame;
    for (int k = 0; k < 4; ++k) {
        const GtxPoint p = fToLocal.Apply(fBounds.corners[k]);
        if (k == 0) {
            frame = GtxRectangle{p.x, p.y, p.x, p.y};
        } else {
            frame.x0 = std::min(frame.x0, p.x);
            frame.y0 = std::min(frame.y0, p.y);
            frame.x1 = std::max(frame.x1, p.x);
            frame.y1 = std::max(frame.y1, p.y);
        }
    }
    fFrame = frame;
    TransformAnchors(text, t);
    fOrigin = t.Apply(fOrigin);
    PlaceStartGlyph(text);
    // The glyphs move here whether or not `commands` is given; the map only records the same shift
    // for the placeable ones.
    for (int32_t i = 0; i < text.GlyphCount(); ++i) {
        GtxEditTextGlyphBase& glyph = *text.GlyphAt(i);
        if (!glyph.IsOf(kGtxContentMask)) continue;
        glyph.Translate(delta.x, delta.y);
        if (commands && glyph.IsOf(kGtxPlaceableMask))
            commands->Append(&glyph,
                             std::unique_ptr<GtxEditTextReflowCommand>(new GtxTranslateCommand(delta.x, delta.y)));
    }
}

void GtxTextParagraphLayout::InitEmpty(const GtxEditTextGlyphBase& startGlyph) {
    const GtxDefaultTextMetrics& metrics = GtxDefaultTextMetrics::Instance();
    fCharacterSpacing = GtxVector(metrics.characterAdvance, 0.0);
    fSpaceSpacing = GtxVector(metrics.spaceAdvance, 0.0);
    fLineAdvance = GtxVector(0.0, -metrics.leading);
    // The frame hangs on the start glyph. With size 12 and an origin of (100, 700) it spans x 100
    // to 220 and y 696 to 712.
    fOrigin = startGlyph.Start();
    fFrame = GtxRectangle{fOrigin.x, fOrigin.y - metrics.size / 3.0, fOrigin.x + 10.0 * metrics.size,
                          fOrigin.y + metrics.size};
    fBounds = GtxQuadOf(fFrame, GtxMatrix());
}

// One line that starts and ends at index 1, just after the start glyph, so that an empty text has
// its anchors too.
void GtxTextParagraphLayout::LayoutEmptyLines(GtxEditText& text) {
    GtxLineTable lineStarts, lineEnds;
    lineStarts.Append(1);
    lineEnds.Append(1);
    ComputeLineAnchors(text, lineStarts, lineEnds, true);
}

// Walks the content glyphs once, collecting line starts and ends as index pairs and the gaps
// inside lines by kind. Without `measure` the sums are dropped and the present vectors are kept.
void GtxTextParagraphLayout::RecogniseLines(GtxEditText& text, bool measure) {
    text.ComputeSpacing();
    const GtxEditTextCursor& cursor = text.Cursor();
    GtxLineTable lineStarts, lineEnds;
    const int32_t firstNavigable = cursor.FirstNavigable();
    lineStarts.Append(firstNavigable);
    GtxPoint lineStart = fToLocal.Apply(text.StartPointOf(firstNavigable));
    double previousStep = 0.0;
    GtxVector spaceSum, otherSum;
    int32_t spaceCount = 0, otherCount = 0;
    // Glyphs that end a line: the jump to the next line is no spacing.
    std::vector<int32_t> endsOfLines;
    int32_t previous = -1;
    for (int32_t i = 0; i < text.GlyphCount(); ++i) {
        const GtxEditTextGlyphBase& glyph = *text.GlyphAt(i);
        if (!glyph.IsOf(kGtxContentMask)) continue;
        const GtxPoint local = fToLocal.Apply(glyph.Start());
        const double dx = local.x - lineStart.x, dy = local.y - lineStart.y;
        // A line begins where a glyph steps back and also leaves the baseline. After a glyph 20
        // along the line, one at 0 and 14 lower starts a new line. A step back on the same
        // baseline, as in tight kerning, does not, nor does a raised glyph further along.
        const bool newLine = dx < previousStep && !GIsEqualDouble(dy, 0.0, kGtxSameBaseline, false);
        previousStep = dx;
        if (newLine) {
            lineEnds.Append(previous);
            lineStarts.Append(i);
            lineStart = local;
            previousStep = 0.0;
        }
        if (previous >= 0) {
            const GtxEditTextGlyphBase& before = *text.GlyphAt(previous);
            if (newLine) {
                endsOfLines.push_back(previous);
            } else if (before.IsOf(kGtxSpaceLikeMask)) {
                spaceSum += before.Spacing();
                ++spaceCount;
            } else {
                otherSum += before.Spacing();
                ++otherCount;
            }
        }
        previous = i;
    }
    lineEnds.Append(cursor.LastIndex());
    if (measure) {
        fCharacterSpacing = otherCount ? otherSum / otherCount : GtxVector();
        fSpaceSpacing = spaceCount ? spaceSum / spaceCount : fCharacterSpacing;
    }
    if (previous >= 0) endsOfLines.push_back(previous);
    // The gap after a line's last glyph was read from the jump to the next line or from nothing,
    // so it is replaced by the vector of its kind.
    for (int32_t index : endsOfLines) {
        GtxEditTextGlyphBase& glyph = *text.GlyphAt(index);
        glyph.SetSpacing(SpacingOfKind(glyph));
    }
    ComputeLineAnchors(text, lineStarts, lineEnds, measure);
    // Comes last because the breaks become glyphs themselves and shift the indices used above.
    text.InsertLineBreaks(lineStarts);
}

void GtxTextParagraphLayout::MeasureLineAdvance(GtxEditText& text) {
    const GtxEditTextCursor& cursor = text.Cursor();
    const int32_t breaks = cursor.CountOfKind(kGtxLineBreakMask);
    double step = 0.0;
    if (breaks > 0) {
        const double bottom = LocalY(text.StartPointOf(cursor.LastIndex()));
        const double top = LocalY(text.StartPointOf(cursor.FirstNavigable()));
        // Average over all lines: a first baseline at 700 and a last at 672 with two breaks give
        // -14. A single line has no distance to measure and takes 1.1 times the dominant size, -11
        // for size 10.
        step = (bottom - top) / breaks;
    } else {
        step = -1.1 * text.CachedDominantSize();
    }
    fLineAdvance = GtxRotate(GtxVector(0.0, step), fAngle);
    GetTextBounds(text, fFrame, fBounds);
}

// Gathers the line quads' corners in the paragraph's axes, so the box turns with the text:
// `rectangle` is in those axes, `quad` on the page. False means there were no quads to enclose,
// though both outputs are still written.
bool GtxTextParagraphLayout::GetTextBounds(GtxEditText& text, GtxRectangle& rectangle, GtxLineQuad& quad) {
    const GtxEditTextCursor& cursor = text.Cursor();
    std::vector<std::pair<int32_t, int32_t>> lines;
    cursor.LinesOfRange(0, cursor.LastIndex(), lines);
    // Each line is cut at its last visible glyph, so that spaces trailing it do not widen the box.
    for (auto& line : lines) line.second = cursor.LastVisibleAtOrBefore(line.first, line.second);
    std::vector<GtxLineQuad> quads;
    text.LineQuadsOf(lines, quads);
    GtxRectangle box;
    bool any = false;
    for (const GtxLineQuad& lineQuad : quads) {
        for (const GtxPoint& corner : lineQuad.corners) {
            const GtxPoint p = fToLocal.Apply(corner);
            if (!any) {
                box = GtxRectangle{p.x, p.y, p.x, p.y};
                any = true;
                continue;
            }
            box.x0 = std::min(box.x0, p.x);
            box.y0 = std::min(box.y0, p.y);
            box.x1 = std::max(box.x1, p.x);
            box.y1 = std::max(box.y1, p.y);
        }
    }
    rectangle = box;
    quad = GtxQuadOf(box, fToPage);
    return !quads.empty();
}
