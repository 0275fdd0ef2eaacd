/*
 * Breaks a paragraph into lines that fit its frame and sets each line against an anchor on the
 * frame's left side, middle or right side. Reflow drives the work: it drops the old line breaks,
 * measures the words, breaks the lines, brings the anchors into step with them, lets the derived
 * class place the glyphs and puts new breaks in. The line tables hold glyph indices of the text
 * without breaks, so they are valid only between the removal and the insertion. Anchors are page
 * points; fToLocal and fToPage convert to and from the frame's upright coordinates, in which
 * widths and baselines are compared.
 */
#include "GtxAlignedParagraphLayout.h"

#include <limits>

#include "GNumerics.h"

namespace {

// The glyph that stands for an index across a re-break: a line break goes
// away, so the glyph after it (the start of its line) stands in for it.
const GtxEditTextGlyphBase* GlyphKept(const GtxEditText& text, int32_t index) {
    // An index out of range has no glyph to follow; IndexKept then returns the old number
    // unchanged.
    if (index < 0 || index >= text.GlyphCount()) return nullptr;
    if (text.GlyphAt(index)->Kind() == kGtxLineBreakGlyph && index + 1 < text.GlyphCount())
        return text.GlyphAt(index + 1);
    return text.GlyphAt(index);
}

// Turns a remembered glyph back into an index. A glyph at index 8 with one break before it is
// found at 9 if two breaks stand before it after the re-break.
int32_t IndexKept(const GtxEditText& text, const GtxEditTextGlyphBase* glyph, int32_t before) {
    return glyph ? text.IndexOf(glyph) : before;
}

// Glyph ranges of the lines: line i from lineStarts[i] up to the next line's start.
int32_t RangeEnd(const GtxEditText& text, const GtxLineTable& lineStarts, int32_t line) {
    // The last line has no following start and runs to the glyph count, so callers must pass over
    // glyphs that are not content.
    return line + 1 < lineStarts.Count() ? lineStarts[line + 1] : text.GlyphCount();
}

}  // namespace

void GtxAlignedParagraphLayout::Reflow(GtxEditText& text, GtxReflowCommandMap* commands) {
    const GtxSelectionValue selection = text.Selection().Value();
    // A value of -1 at either end of the selection leaves the paragraph as it is, without a
    // reflow.
    if (selection.anchor == -1 || selection.caret == -1) return;
    GEngineToleranceScope tolerance(GtxReflowTolerance());
    // Caret and selection are remembered as glyphs before the breaks go, because removing and
    // inserting breaks shifts the indices.
    const int32_t caretIndex = text.Cursor().Caret();
    const GtxEditTextGlyphBase* caret = GlyphKept(text, caretIndex);
    const GtxEditTextGlyphBase* selectionAnchor = GlyphKept(text, selection.anchor);
    const GtxEditTextGlyphBase* selectionCaret = GlyphKept(text, selection.caret);

    text.DeleteLineBreaks();
    GtxWordRuns runs;
    BuildWordRuns(text, runs);
    GtxLineTable lineStarts, lineEnds;
    BreakLines(text, runs, lineStarts, lineEnds);
    // Must run before PlaceLines: it compares the anchors with where the glyphs stood until now,
    // and PlaceLines needs an anchor for each line.
    const bool changed = FitAnchors(text, lineStarts, lineEnds);
    PlaceLines(text, commands, lineStarts, lineEnds);
    // Breaks go in after the placing, since inserting them makes the indices in lineStarts and
    // lineEnds out of date.
    text.InsertLineBreaks(lineStarts);

    // The new indices have to count the new breaks, so they are looked up after the insertion.
    text.Cursor().SetCaret(IndexKept(text, caret, caretIndex));
    text.Selection().SetValue(GtxSelectionValue{IndexKept(text, selectionAnchor, selection.anchor),
                                                IndexKept(text, selectionCaret, selection.caret), selection.flag});
    // The frame's height follows the number of lines; with the same number the bottom stays where
    // it is.
    if (changed) FitFrameBottom(text);
}

// Cuts the text into runs of one word with its trailing spaces. If a word starts at 1, a space
// stands at 3 and the next word starts at 4, the run has first 1, last 2 and lastWithSpaces 3. The
// loop relies on NextWordStart moving past q.
void GtxAlignedParagraphLayout::BuildWordRuns(GtxEditText& text, GtxWordRuns& runs) {
    runs.clear();
    const GtxEditTextCursor& cursor = text.Cursor();
    const int32_t firstNavigable = cursor.FirstNavigable();
    const int32_t lastIndex = cursor.LastIndex();
    for (int32_t q = firstNavigable; q < lastIndex;) {
        const int32_t next = cursor.NextWordStart(q, true);
        const int32_t lastWithSpaces = cursor.NextNavigable(next, false);
        int32_t last = lastWithSpaces;
        // Steps back over the spaces to the last glyph of the word; the bound keeps it from
        // leaving the text when nothing but spaces comes before.
        while (last > firstNavigable && text.GlyphAt(last)->IsOf(kGtxSpaceLikeMask))
            last = cursor.NextNavigable(last, false);
        runs.push_back(text.MeasureRun(q, last, lastWithSpaces, fToLocal));
        q = next;
    }
}

// Cuts a word that is wider than a whole line. Returns false, with both results untouched, when
// the run fits after all or is a single glyph. With glyphs 4 wide, no spacing and maxWidth 10, the
// sums are 4, 8 and 12, so two glyphs fit and the cut falls at the third.
bool GtxAlignedParagraphLayout::SplitRun(const GtxEditText& text, const GtxWordRun& run, double maxWidth,
                                         GtxWordRun& fitting, GtxWordRun& remainder) const {
    GtxVector sum;
    int32_t lastFitting = -1, cut = -1;
    for (int32_t i = run.first; i <= run.last; ++i) {
        // Spacing is added when a further glyph follows, so the spacing after the last fitting
        // glyph does not count against the width.
        if (i > run.first) sum += text.GlyphAt(i - 1)->Spacing();
        sum += text.GlyphAt(i)->Extent();
        if (fToLocal.LocalX(sum) <= maxWidth) {
            lastFitting = i;
        } else {
            cut = i;
            break;
        }
    }
    if (cut < 0) return false;
    if (cut == run.first) {
        // A first glyph wider than the frame goes alone, so that every line
        // holds a glyph and the breaking ends.
        if (run.first == run.last) return false;
        lastFitting = run.first;
        cut = run.first + 1;
    }
    // The cut lies inside the word, so the fitting part has no trailing spaces; those stay with
    // the remainder.
    fitting = text.MeasureRun(run.first, lastFitting, lastFitting, fToLocal);
    remainder = text.MeasureRun(cut, run.last, run.lastWithSpaces, fToLocal);
    return true;
}

// Fills lines greedily. With a width of 10 and words of length 4, or 5 with their space, the
// second word fits as 4 + 5 = 9 and brings the line to 10; the third would need 14 and opens a new
// line. A start after the first is appended together with the end of the line before it, and the
// closing end makes both tables the same length.
void GtxAlignedParagraphLayout::BreakLines(GtxEditText& text, const GtxWordRuns& runs, GtxLineTable& lineStarts,
                                           GtxLineTable& lineEnds) {
    // A frame with an infinite side sets no limit, so the whole text becomes one line.
    const double maxWidth =
        fFrame.HasInfiniteSide() ? std::numeric_limits<double>::infinity() : fFrame.x1 - fFrame.x0;
    lineStarts.RemoveAll();
    lineEnds.RemoveAll();
    lineStarts.Append(text.Cursor().FirstNavigable());
    double lineWidth = 0.0;
    // The value -1 means that nothing stands on the first line yet. A word too wide for it then
    // stays there and does not leave an empty line behind.
    int32_t lineEnd = -1;
    for (const GtxWordRun& run : runs) {
        GtxWordRun current = run;
        for (;;) {
            // A word fits without its trailing spaces; the spaces count in
            // the width of the line they end.
            if (maxWidth >= current.length + lineWidth) {
                lineWidth += current.lengthWithSpaces;
                lineEnd = current.lastWithSpaces;
                break;
            }
            GtxWordRun fitting, remainder;
            // Words are cut only when they exceed a full line by themselves; otherwise the whole
            // word moves to the next line.
            const bool split = current.length > maxWidth && SplitRun(text, current, maxWidth, fitting, remainder);
            if (split) current = fitting;
            if (lineEnd != -1) {
                lineEnds.Append(lineEnd);
                lineStarts.Append(current.first);
            }
            lineWidth = current.lengthWithSpaces;
            lineEnd = current.lastWithSpaces;
            if (!split) break;
            // The remainder goes through the same tests and may be cut again. Each cut takes at
            // least one glyph away, so the loop ends.
            current = remainder;
        }
    }
    // The last line is closed at LastIndex, where BuildWordRuns stopped, and not at the end of the
    // last run, so a text without words also gets a line.
    lineEnds.Append(text.Cursor().LastIndex());
}

// Moves the lower edge of the frame and leaves the upper one alone. Without content there is no
// text box to measure, so a quarter of the line advance from the origin sets the edge. fBounds is
// derived from fFrame and has to be renewed after it.
void GtxAlignedParagraphLayout::FitFrameBottom(GtxEditText& text) {
    if (text.GlyphCount() > 2) {
        GtxRectangle box;
        GtxLineQuad quad;
        GetTextBounds(text, box, quad);
        fFrame.y0 = box.y0;
    } else {
        fFrame.y0 = LocalY(fOrigin + fLineAdvance / 4.0);
    }
    fBounds = GtxQuadOf(fFrame, fToPage);
}

void GtxAlignedParagraphLayout::TransformAnchorTable(const GtxMatrix& transform, GtxAnchorTable& anchors) {
    for (int32_t i = 0; i < anchors.Count(); ++i) anchors[i] = transform.Apply(anchors[i]);
}

// What the left, centred and right layouts share.

GtxAnchoredParagraphLayout::GtxAnchoredParagraphLayout(const GtxRectangle& frame, double offset, int32_t alignment,
                                                       double characterAmount, double spaceAmount,
                                                       double lineAdvance, double angle)
    : GtxAlignedParagraphLayout(frame, GtxPoint(ReferenceX(frame, alignment), frame.y1 - offset), characterAmount,
                                spaceAmount, lineAdvance, angle) {}

// Depends on the derived class's GetKind and so cannot serve during construction; that is why the
// frame constructor receives the alignment as an argument.
int32_t GtxAnchoredParagraphLayout::Alignment() const {
    int32_t kind = 0, alignment = 0;
    GetKind(kind, alignment);
    return alignment;
}

// The point of a line that has to meet its anchor, taken from where the glyphs stand now. For
// centred and right lines the end is that of the last visible glyph, so trailing spaces do not
// shift the line: a start at 10 and a visible end at 50 give a middle of 30.
GtxPoint GtxAnchoredParagraphLayout::ReferencePoint(const GtxEditText& text, int32_t first, int32_t last) const {
    const int32_t alignment = Alignment();
    const GtxPoint start = text.StartPointOf(first);
    if (alignment == kGtxAlignLeft) return start;
    const GtxPoint end = text.GlyphAt(text.Cursor().LastVisibleAtOrBefore(first, last))->End();
    return alignment == kGtxAlignCentred ? (start + end) * 0.5 : end;
}

// Called while the base class is still being built, so it may use nothing but its arguments.
double GtxAnchoredParagraphLayout::ReferenceX(const GtxRectangle& frame, int32_t alignment) {
    if (alignment == kGtxAlignLeft) return frame.x0;
    if (alignment == kGtxAlignCentred) return (frame.x0 + frame.x1) / 2.0;
    return frame.x1;
}

// Takes the anchors from the present glyph positions, one for each line start; lineEnds must be at
// least as long as lineStarts.
void GtxAnchoredParagraphLayout::ComputeLineAnchors(GtxEditText& text, const GtxLineTable& lineStarts,
                                                    const GtxLineTable& lineEnds, bool) {
    fAnchors.RemoveAll();
    for (int32_t i = 0; i < lineStarts.Count(); ++i) fAnchors.Append(ReferencePoint(text, lineStarts[i], lineEnds[i]));
}

void GtxAnchoredParagraphLayout::ComputeOrigin(GtxEditText& text, GtxPoint& origin) {
    if (Alignment() == kGtxAlignLeft) {
        origin = text.StartPointOf(1);
        return;
    }
    // Centred and right layouts need the extent of the whole first line, whereas the left one can
    // do with its first glyph.
    int32_t first = 0, last = 0;
    text.Cursor().LineAround(text.Cursor().FirstNavigable(), first, last);
    origin = ReferencePoint(text, first, last);
}

void GtxAnchoredParagraphLayout::AnchorToFrame(GtxEditText&) {
    GEngineToleranceScope tolerance(GtxReflowTolerance());
    const double x = ReferenceX(fFrame, Alignment());
    // If the first anchor shares the origin's baseline, the lines keep their baselines and change
    // just their x. Otherwise the anchors no longer belong to this origin: they are dropped, and
    // FitAnchors later adds the missing ones from the origin down.
    if (!fAnchors.IsEmpty() && GIsEqualDouble(LocalY(fOrigin), LocalY(fAnchors[0]), kGtxSameBaseline, false)) {
        for (int32_t i = 0; i < fAnchors.Count(); ++i) fAnchors[i] = OnBaseline(x, fAnchors[i]);
        fOrigin = fAnchors[0];
    } else {
        fOrigin = OnBaseline(x, fOrigin);
        fAnchors.RemoveAll();
        fAnchors.Append(fOrigin);
    }
}

// Gives each line exactly one anchor and returns whether the number of lines has changed. Surplus
// anchors are cut off at the end; missing ones continue below the last one.
bool GtxAnchoredParagraphLayout::FitAnchors(GtxEditText& text, const GtxLineTable& lineStarts,
                                            const GtxLineTable& lineEnds) {
    const int32_t lines = lineStarts.Count();
    const int32_t before = fAnchors.Count();
    const double x = ReferenceX(fFrame, Alignment());
    if (lines < before) fAnchors.SetCount(lines);
    if (lines > before) {
        // Without any anchor there is no baseline to continue from, so the origin supplies the
        // first one.
        if (fAnchors.IsEmpty()) fAnchors.Append(OnBaseline(x, fOrigin));
        const double y = LocalY(fAnchors[fAnchors.Count() - 1]);
        // The advance is a page vector; its local y part is the step between baselines. From a
        // last baseline at 700 with a step of -14, the new lines come at 686 and 672.
        const double step = fToLocal.LocalY(fLineAdvance);
        for (int32_t k = 1; fAnchors.Count() < lines; ++k) fAnchors.Append(fToPage.Apply(GtxPoint(x, y + k * step)));
    }
    // Compares with the old glyph positions, which is why this must come before the lines are
    // placed.
    for (int32_t i = 0; i < lines; ++i) {
        // An unchanged line keeps its anchor, an indented first line too.
        if (!GtxCoincide(fAnchors[i], ReferencePoint(text, lineStarts[i], lineEnds[i])))
            fAnchors[i] = OnBaseline(x, fAnchors[i]);
    }
    return lines != before;
}

// Carries the anchors along when a side of the frame moves. A left layout follows the left edge, a
// right layout the right edge, and a centred one follows both.
void GtxAnchoredParagraphLayout::TransformEdgeAnchors(GtxEditText&, int32_t edge, const GtxMatrix& transform) {
    if (edge != kGtxFrameLeft && edge != kGtxFrameRight) return;
    const int32_t alignment = Alignment();
    GtxMatrix t = transform;
    // Halving the translation fits the middle: when the right edge of a frame from 0 to 100 goes
    // to 120, the middle goes from 50 to 60.
    if (alignment == kGtxAlignCentred) {
        // The middle of the frame moves half as far as an edge.
        t.e /= 2.0;
        t.f /= 2.0;
    } else if ((alignment == kGtxAlignLeft) != (edge == kGtxFrameLeft)) {
        return;
    }
    TransformAnchorTable(t, fAnchors);
    fOrigin = t.Apply(fOrigin);
}

void GtxAnchoredParagraphLayout::TransformAnchors(GtxEditText&, const GtxMatrix& transform) {
    TransformAnchorTable(transform, fAnchors);
}

// The left-aligned layout.

GtxLeftAlignParagraphLayout::GtxLeftAlignParagraphLayout(GtxEditText&, double angle)
    : GtxAnchoredParagraphLayout(angle) {}

// The template supplies the whole state; the text is not looked at here, and the same holds for
// the centred and right layouts.
GtxLeftAlignParagraphLayout::GtxLeftAlignParagraphLayout(GtxEditText&,
                                                         const GtxLeftAlignParagraphLayout& layoutTemplate)
    : GtxAnchoredParagraphLayout(layoutTemplate, true) {}

GtxLeftAlignParagraphLayout::GtxLeftAlignParagraphLayout(const GtxRectangle& frame, double offset,
                                                         double characterAmount, double spaceAmount,
                                                         double lineAdvance, double angle)
    : GtxAnchoredParagraphLayout(frame, offset, kGtxAlignLeft, characterAmount, spaceAmount, lineAdvance, angle) {}

void GtxLeftAlignParagraphLayout::GetKind(int32_t& kind, int32_t& alignment) const {
    kind = kGtxParagraphLayout;
    alignment = kGtxAlignLeft;
}

void GtxLeftAlignParagraphLayout::PlaceLines(GtxEditText& text, GtxReflowCommandMap* commands,
                                             const GtxLineTable& lineStarts, const GtxLineTable&) {
    // The second bound keeps a line without an anchor from reading past the table; FitAnchors
    // normally makes the two counts equal.
    for (int32_t line = 0; line < lineStarts.Count() && line < fAnchors.Count(); ++line) {
        GtxPoint pen = fAnchors[line];
        const int32_t end = RangeEnd(text, lineStarts, line);
        for (int32_t i = lineStarts[line]; i < end; ++i) {
            GtxEditTextGlyphBase& glyph = *text.GlyphAt(i);
            // Glyphs that are not content are passed over without moving the pen, so they leave no
            // gap.
            if (!glyph.IsOf(kGtxContentMask)) continue;
            text.MoveGlyph(glyph, commands, glyph.Start(), pen);
            pen = glyph.End() + glyph.Spacing();
        }
    }
}

// The centred layout.

GtxCenteredParagraphLayout::GtxCenteredParagraphLayout(GtxEditText&, double angle)
    : GtxAnchoredParagraphLayout(angle) {}

GtxCenteredParagraphLayout::GtxCenteredParagraphLayout(GtxEditText&,
                                                       const GtxCenteredParagraphLayout& layoutTemplate)
    : GtxAnchoredParagraphLayout(layoutTemplate, true) {}

GtxCenteredParagraphLayout::GtxCenteredParagraphLayout(const GtxRectangle& frame, double offset,
                                                       double characterAmount, double spaceAmount,
                                                       double lineAdvance, double angle)
    : GtxAnchoredParagraphLayout(frame, offset, kGtxAlignCentred, characterAmount, spaceAmount, lineAdvance,
                                 angle) {}

void GtxCenteredParagraphLayout::GetKind(int32_t& kind, int32_t& alignment) const {
    kind = kGtxParagraphLayout;
    alignment = kGtxAlignCentred;
}

// Closes up the line behind its first glyph, which stays put, and then shifts the line so that its
// middle meets the anchor. The middle has to be measured after the closing up, since that changes
// the line's width.
void GtxCenteredParagraphLayout::PlaceLines(GtxEditText& text, GtxReflowCommandMap* commands,
                                            const GtxLineTable& lineStarts, const GtxLineTable& lineEnds) {
    for (int32_t line = 0; line < lineStarts.Count() && line < fAnchors.Count(); ++line) {
        const int32_t first = lineStarts[line], last = lineEnds[line];
        const GtxEditTextGlyphBase& head = *text.GlyphAt(first);
        GtxPoint pen = head.End() + head.Spacing();
        for (int32_t i = first + 1; i <= last; ++i) {
            GtxEditTextGlyphBase& glyph = *text.GlyphAt(i);
            if (!glyph.IsOf(kGtxContentMask)) continue;
            text.MoveGlyph(glyph, commands, glyph.Start(), pen);
            pen = glyph.End() + glyph.Spacing();
        }
        const GtxPoint middle = ReferencePoint(text, first, last);
        if (GtxCoincide(middle, fAnchors[line])) continue;
        // This pass takes the placeable glyphs, not just the content, and includes the first one,
        // which the pass above left in place.
        for (int32_t i = first; i <= last; ++i) {
            GtxEditTextGlyphBase& glyph = *text.GlyphAt(i);
            if (glyph.IsOf(kGtxPlaceableMask)) text.MoveGlyph(glyph, commands, middle, fAnchors[line]);
        }
    }
}

// The right-aligned layout.

GtxRightAlignParagraphLayout::GtxRightAlignParagraphLayout(GtxEditText&, double angle)
    : GtxAnchoredParagraphLayout(angle) {}

GtxRightAlignParagraphLayout::GtxRightAlignParagraphLayout(GtxEditText&,
                                                           const GtxRightAlignParagraphLayout& layoutTemplate)
    : GtxAnchoredParagraphLayout(layoutTemplate, true) {}

GtxRightAlignParagraphLayout::GtxRightAlignParagraphLayout(const GtxRectangle& frame, double offset,
                                                           double characterAmount, double spaceAmount,
                                                           double lineAdvance, double angle)
    : GtxAnchoredParagraphLayout(frame, offset, kGtxAlignRight, characterAmount, spaceAmount, lineAdvance, angle) {}

void GtxRightAlignParagraphLayout::GetKind(int32_t& kind, int32_t& alignment) const {
    kind = kGtxParagraphLayout;
    alignment = kGtxAlignRight;
}

// Starts from the last visible glyph, whose end goes to the anchor, and works outwards: first back
// to the start of the line, then on through the trailing spaces.
void GtxRightAlignParagraphLayout::PlaceLines(GtxEditText& text, GtxReflowCommandMap* commands,
                                              const GtxLineTable& lineStarts, const GtxLineTable& lineEnds) {
    for (int32_t line = 0; line < lineStarts.Count() && line < fAnchors.Count(); ++line) {
        const int32_t first = lineStarts[line], last = lineEnds[line];
        const int32_t r = text.Cursor().LastVisibleAtOrBefore(first, last);
        // Without a visible glyph there is nothing to set against the anchor, so the line is left
        // alone.
        if (r == text.Cursor().LastIndex()) continue;
        GtxEditTextGlyphBase& right = *text.GlyphAt(r);
        text.MoveGlyph(right, commands, right.End(), fAnchors[line]);
        GtxPoint pen = right.Start();
        for (int32_t i = r - 1; i >= first; --i) {
            GtxEditTextGlyphBase& glyph = *text.GlyphAt(i);
            if (!glyph.IsOf(kGtxContentMask)) continue;
            // Going left, the spacing of this glyph separates it from the one already placed. With
            // that one starting at 90 and a spacing of 2, this glyph ends at 88.
            pen -= glyph.Spacing();
            text.MoveGlyph(glyph, commands, glyph.End(), pen);
            pen = glyph.Start();
        }
        // Trailing spaces stand past the anchor.
        pen = right.End() + right.Spacing();
        // These glyphs are placed to the right of the visible ones, so deleting or adding spaces
        // at the line's end does not move the visible text.
        for (int32_t i = r + 1; i <= last; ++i) {
            GtxEditTextGlyphBase& glyph = *text.GlyphAt(i);
            if (!glyph.IsOf(kGtxContentMask)) continue;
            text.MoveGlyph(glyph, commands, glyph.Start(), pen);
            pen = glyph.End() + glyph.Spacing();
        }
    }
}
