/*
 * Stretches or squeezes the glyph advances of each line until the line spans from its start anchor
 * to its end anchor. Reflow first divides out the factors remembered in fLineStretch. BreakLines
 * then works on those natural spacings to choose the breaks, FitAnchors provides one pair of
 * anchors per line, and PlaceLines needs both results to move the glyphs and record the new
 * factors. ComputeLineAnchors goes the other way and reads anchors and ratios from glyphs as they
 * stand. Spacing tables hold entries for content glyphs only, so a walk over the glyphs needs its
 * own index into them.
 */
#include "GtxJustifiedParagraphLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "GNumerics.h"

namespace {

// `a / b` per axis, 1 where b is 0 within the engine tolerance in force.
GtxVector StretchOf(const GtxVector& a, const GtxVector& b, bool clamp) {
    // The tolerance is whatever scope is active at the call; during a reflow that is the one
    // Reflow installs.
    const GEngineTolerance t = GGetEngineTolerance();
    auto one = [&](double x, double y) {
        // An axis the text does not run along has sums near 0 on both sides. Factor 1 leaves such
        // an axis alone instead of dividing by almost nothing.
        if (GIsEqualDouble(y, 0.0, t.tolerance, t.relative)) return 1.0;
        const double f = x / y;
        return clamp && f < 0.0 ? 0.0 : f;
    };
    return GtxVector(one(a.x, b.x), one(a.y, b.y));
}

GtxVector Times(const GtxVector& a, const GtxVector& b) { return GtxVector(a.x * b.x, a.y * b.y); }

}  // namespace

GtxJustifiedParagraphLayout::GtxJustifiedParagraphLayout(GtxEditText& text, double angle)
    : GtxAlignedParagraphLayout(angle), fText(&text) {}

// Only the target ratio and the stretches come from the template. Line ratios and anchors start
// empty, so GetGlyphSpacing gives zero until they are filled, and FitAnchors builds its first
// anchors from fOrigin.
GtxJustifiedParagraphLayout::GtxJustifiedParagraphLayout(GtxEditText& text,
                                                         const GtxJustifiedParagraphLayout& layoutTemplate)
    : GtxAlignedParagraphLayout(layoutTemplate, true),
      fText(&text),
      fTargetRatio(layoutTemplate.fTargetRatio),
      fLineStretch(layoutTemplate.fLineStretch) {}

// GtxLayoutFactory picks the class it casts a template to from this pair, so the pair must stay
// unique to this class.
void GtxJustifiedParagraphLayout::GetKind(int32_t& kind, int32_t& alignment) const {
    kind = kGtxParagraphLayout;
    alignment = kGtxAlignJustified;
}

// Finds the line that holds the index through the text's cursor and scales the glyph's extent by
// that line's ratio. With an extent of 10 and a ratio of 0.2 the spacing is 2. The answer follows
// the line tables last computed, not the glyph's stored spacing.
GtxVector GtxJustifiedParagraphLayout::GetGlyphSpacing(const GtxEditTextGlyphBase& glyph, int32_t index) const {
    if (!fText || fLineRatios.IsEmpty()) return GtxVector();
    const GtxEditTextCursor& cursor = fText->Cursor();
    std::vector<std::pair<int32_t, int32_t>> lines;
    cursor.LinesOfRange(cursor.FirstNavigable(), cursor.LastIndex(), lines);
    int32_t line = -1;
    // The two ends are settled without a search: an index at or past the last one takes the final
    // line. With no lines at all this gives -1, which the range check below turns into zero
    // spacing.
    if (index == cursor.FirstNavigable()) {
        line = 0;
    } else if (index >= cursor.LastIndex()) {
        line = static_cast<int32_t>(lines.size()) - 1;
    } else {
        for (size_t k = 0; k < lines.size() && line < 0; ++k)
            if (lines[k].first <= index && index <= lines[k].second) line = static_cast<int32_t>(k);
    }
    // A line break belongs to no line and has no ratio to take.
    if (line < 0 || line >= fLineRatios.Count()) return GtxVector();
    return Times(glyph.Extent(), fLineRatios[line]);
}

void GtxJustifiedParagraphLayout::SetCharacterSpacing(GtxEditText&, double, GtxReflowCommandMap*) {}

void GtxJustifiedParagraphLayout::SetSpaceSpacing(GtxEditText&, double, GtxReflowCommandMap*) {}

// Without both an anchor and a caret nothing is touched, not even the stretch, so fLineStretch
// still matches the glyphs afterwards.
void GtxJustifiedParagraphLayout::Reflow(GtxEditText& text, GtxReflowCommandMap* commands) {
    const GtxSelectionValue& selection = text.Selection().Value();
    if (selection.anchor == -1 || selection.caret == -1) return;
    // Must stay alive through the base class's reflow, because StretchOf reads the tolerance in
    // force at each call.
    GEngineToleranceScope tolerance(GtxReflowTolerance());
    // Natural spacings first, so that a reflow without changes breaks alike.
    UndoStretch(text);
    GtxAlignedParagraphLayout::Reflow(text, commands);
}

void GtxJustifiedParagraphLayout::SnapLineEnds(GtxPoint& start, GtxPoint& end) const {
    // The mean is taken in the frame's own axes, where a baseline is level whatever the angle.
    // Local heights 100 and 102 in a frame from 50 to 250 give (50, 101) and (250, 101), which are
    // then turned back to the page. Snapping a pair that is already on the edges changes nothing
    // beyond rounding.
    const GtxPoint s = fToLocal.Apply(start), e = fToLocal.Apply(end);
    const double y = (s.y + e.y) / 2.0;
    start = fToPage.Apply(GtxPoint(fFrame.x0, y));
    end = fToPage.Apply(GtxPoint(fFrame.x1, y));
}

// Takes the plain mean of the per-glyph ratios, not total spacing over total extent. Extents 10
// and 5 with spacings 1 and 1 give (0.1 + 0.2) / 2 = 0.15, so a narrow glyph counts as much as a
// wide one. Empty tables give zero.
GtxVector GtxJustifiedParagraphLayout::AverageRatio(const GtxVectorTable& extents,
                                                    const GtxVectorTable& spacings) const {
    const int32_t n = std::min(extents.Count(), spacings.Count());
    if (n == 0) return GtxVector();
    GtxVector sum;
    for (int32_t i = 0; i < n; ++i) sum += GtxRatio(extents[i], spacings[i]);
    return sum / n;
}

GtxVector GtxJustifiedParagraphLayout::ComputeStretch(const GtxEditText& text, const GtxVector& target,
                                                      int32_t first, int32_t lastVisible, int32_t) const {
    GtxVector sum, last;
    for (int32_t i = first; i <= lastVisible; ++i) {
        const GtxEditTextGlyphBase& glyph = *text.GlyphAt(i);
        if (!glyph.IsOf(kGtxContentMask)) continue;
        // The last visible glyph counts with its extent alone, since its spacing would fall beyond
        // the line's end. Advances of 90 before a last glyph of 10, with a target of 190, need a
        // factor of (190 - 10) / 90 = 2.
        if (i < lastVisible)
            sum += glyph.Advance();
        else
            last = glyph.Extent();
    }
    return GtxVector(GtxLayoutSupport::StretchFactor(sum.x, target.x, last.x),
                     GtxLayoutSupport::StretchFactor(sum.y, target.y, last.y));
}

// For a line of one glyph ComputeStretch would have no advances to scale, so here the glyph's own
// advance is brought to the target: 10 towards 200 gives 20.
GtxVector GtxJustifiedParagraphLayout::ComputeGlyphStretch(const GtxEditText& text, const GtxVector& target,
                                                           int32_t index) const {
    return StretchOf(target, text.GlyphAt(index)->Advance(), false);
}

void GtxJustifiedParagraphLayout::ApplyStretch(const GtxEditText& text, const GtxVector& factor, int32_t first,
                                               int32_t last, GtxVectorTable& extents,
                                               GtxVectorTable& spacings) const {
    extents.RemoveAll();
    spacings.RemoveAll();
    for (int32_t i = first; i <= last; ++i) {
        const GtxEditTextGlyphBase& glyph = *text.GlyphAt(i);
        if (!glyph.IsOf(kGtxContentMask)) continue;
        const GtxVector e = glyph.Extent();
        extents.Append(e);
        // The factor scales the whole advance, and the extent is then taken off again because the
        // glyph itself keeps its size. Extent 10, spacing 2 and factor 1.5 give 18 - 10 = 8;
        // factor 0.5 gives 6 - 10 = -4, an overlap.
        spacings.Append(Times(e + glyph.Spacing(), factor) - e);
    }
}

bool GtxJustifiedParagraphLayout::FitNaturalLastLine(GtxEditText& text, const GtxVector& span, int32_t first,
                                                     int32_t lastVisible, int32_t last, GtxVectorTable& extents,
                                                     GtxVectorTable& spacings, GtxVector& width) {
    extents.RemoveAll();
    spacings.RemoveAll();
    width = GtxVector();
    for (int32_t i = first; i <= last; ++i) {
        const GtxEditTextGlyphBase& glyph = *text.GlyphAt(i);
        if (!glyph.IsOf(kGtxContentMask)) continue;
        const GtxVector e = glyph.Extent();
        const GtxVector natural = Times(e, fTargetRatio);
        extents.Append(e);
        spacings.Append(natural);
        // Spaces after the last visible glyph get a spacing but add no width. Three visible glyphs
        // of extent 10 at a ratio of 0.2 measure 12 + 12 + 10 = 34.
        if (i < lastVisible)
            width += e + natural;
        else if (i == lastVisible)
            width += e;
    }
    // Both widths are compared along the frame's own x axis, so the test holds for rotated text
    // too. On failure PlaceLines stretches the last line like the others.
    const double w = fToLocal.LocalX(width);
    if (w < 0.0 || w > fToLocal.LocalX(span)) {
        extents.RemoveAll();
        spacings.RemoveAll();
        return false;
    }
    return true;
}

void GtxJustifiedParagraphLayout::UpdateAverageSpacing(GtxEditText& text) {
    GtxVector visibleSum, spaceSum;
    int32_t visibleCount = 0, spaceCount = 0;
    for (int32_t i = 0; i < text.GlyphCount(); ++i) {
        const GtxEditTextGlyphBase& glyph = *text.GlyphAt(i);
        if (glyph.IsOf(kGtxVisibleMask)) {
            visibleSum += glyph.Spacing();
            ++visibleCount;
        } else if (glyph.IsOf(kGtxSpaceLikeMask)) {
            spaceSum += glyph.Spacing();
            ++spaceCount;
        }
    }
    // With no glyph to average, the default advances are used, turned from the frame's axes to the
    // page's.
    if (visibleCount == 0 && spaceCount == 0) {
        const GtxDefaultTextMetrics& metrics = GtxDefaultTextMetrics::Instance();
        fCharacterSpacing = fToPage.ApplyToVector(GtxVector(metrics.characterAdvance, 0.0));
        fSpaceSpacing = fToPage.ApplyToVector(GtxVector(metrics.spaceAdvance, 0.0));
        return;
    }
    // A text of spaces alone keeps its earlier character spacing, while a text without spaces uses
    // the character spacing for spaces as well.
    if (visibleCount) fCharacterSpacing = visibleSum / visibleCount;
    fSpaceSpacing = spaceCount ? spaceSum / spaceCount : fCharacterSpacing;
}

// Rebuilds anchors and line ratios from where the glyphs stand now, without snapping them to the
// frame. With `measure` false the target ratio and the stretches survive, so what the next
// UndoStretch relies on is not overwritten.
void GtxJustifiedParagraphLayout::ComputeLineAnchors(GtxEditText& text, const GtxLineTable& lineStarts,
                                                     const GtxLineTable& lineEnds, bool measure) {
    fLineRatios.RemoveAll();
    fStartAnchors.RemoveAll();
    fEndAnchors.RemoveAll();
    GtxVectorTable allExtents, allSpacings, extents, spacings;
    for (int32_t line = 0; line < lineStarts.Count(); ++line) {
        const int32_t first = lineStarts[line];
        const int32_t lastVisible = text.Cursor().LastVisibleAtOrBefore(first, lineEnds[line]);
        fStartAnchors.Append(text.StartPointOf(first));
        fEndAnchors.Append(text.GlyphAt(lastVisible)->End());
        extents.RemoveAll();
        spacings.RemoveAll();
        for (int32_t i = first; i <= lastVisible; ++i) {
            const GtxEditTextGlyphBase& glyph = *text.GlyphAt(i);
            if (!glyph.IsOf(kGtxContentMask)) continue;
            extents.Append(glyph.Extent());
            spacings.Append(glyph.Spacing());
        }
        fLineRatios.Append(AverageRatio(extents, spacings));
        allExtents.AppendRange(extents.Data(), extents.Count());
        allSpacings.AppendRange(spacings.Data(), spacings.Count());
    }
    if (measure) {
        // The mean runs over all glyphs, not over the lines' means: nine glyphs at 0.1 and one at
        // 0.5 give 0.14, where averaging two such lines would give 0.3.
        fTargetRatio = AverageRatio(allExtents, allSpacings);
        MeasureLineStretch(text, lineStarts, lineEnds, fLineStretch);
    }
}

// Divides the advances as they stand by the extents plus the spacing of each glyph's kind, leaving
// out the last visible glyph as ComputeStretch does. Actual 120 over natural 100 gives 1.2, which
// UndoStretch later inverts.
void GtxJustifiedParagraphLayout::MeasureLineStretch(GtxEditText& text, const GtxLineTable& lineStarts,
                                                     const GtxLineTable& lineEnds, GtxVectorTable& stretches) {
    stretches.RemoveAll();
    for (int32_t line = 0; line < lineStarts.Count(); ++line) {
        const int32_t first = lineStarts[line];
        const int32_t lastVisible = text.Cursor().LastVisibleAtOrBefore(first, lineEnds[line]);
        GtxVector natural, actual;
        for (int32_t i = first; i < lastVisible; ++i) {
            const GtxEditTextGlyphBase& glyph = *text.GlyphAt(i);
            if (!glyph.IsOf(kGtxContentMask)) continue;
            natural += glyph.Extent() + SpacingOfKind(glyph);
            actual += glyph.Advance();
        }
        // A line of one visible glyph has two empty sums and gets 1. A negative quotient is held
        // at 0, which UndoStretch treats as no stretch.
        stretches.Append(StretchOf(actual, natural, true));
    }
}

void GtxJustifiedParagraphLayout::UndoStretch(GtxEditText& text) {
    GtxVectorTable extents, spacings;
    int32_t line = 0;
    for (int32_t first = 0; first < text.GlyphCount(); ++line) {
        // A break glyph closes the line it ends: for two letters, a break and a letter, the lines
        // are 0 to 2 and 3 to 3. Stretches are matched by line number, so the breaks must still be
        // those the stretches were recorded for.
        int32_t last = first;
        while (last + 1 < text.GlyphCount() && text.GlyphAt(last)->Kind() != kGtxLineBreakGlyph) ++last;
        // A layout copied from a template may have fewer stretches than the
        // text has lines: a missing one is no stretch.
        const GtxVector f = line < fLineStretch.Count() ? fLineStretch[line] : GtxVector(1.0, 1.0);
        // A factor of 0 has no inverse, so that axis is left as it is. Otherwise the earlier step
        // is reversed: extent 10 and spacing 8 under factor 1.5 become 18 / 1.5 - 10 = 2.
        const GtxVector inverse(f.x == 0.0 ? 1.0 : 1.0 / f.x, f.y == 0.0 ? 1.0 : 1.0 / f.y);
        ApplyStretch(text, inverse, first, last, extents, spacings);
        int32_t k = 0;
        for (int32_t i = first; i <= last; ++i) {
            GtxEditTextGlyphBase& glyph = *text.GlyphAt(i);
            if (glyph.IsOf(kGtxContentMask)) glyph.SetSpacing(spacings[k++]);
        }
        first = last + 1;
    }
}

// Fills one line at a time. For the line starting at run i it tries each possible last run, works
// out the spacings that would fill the frame width, and keeps the end that brings the average
// ratio of all lines so far nearest to fTargetRatio. Chosen lines are not revisited, and the
// glyphs are only measured, never changed.
void GtxJustifiedParagraphLayout::BreakLines(GtxEditText& text, const GtxWordRuns& runs, GtxLineTable& lineStarts,
                                             GtxLineTable& lineEnds) {
    lineStarts.RemoveAll();
    lineEnds.RemoveAll();
    // An unbounded frame never breaks a line, as the other alignments do.
    if (runs.empty() || fFrame.HasInfiniteSide()) {
        lineStarts.Append(text.Cursor().FirstNavigable());
        lineEnds.Append(text.Cursor().LastIndex());
        return;
    }
    const GtxVector w = fToPage.ApplyToVector(GtxVector(fFrame.x1 - fFrame.x0, 0.0));
    const int32_t count = static_cast<int32_t>(runs.size());
    // Number of content glyphs in the lines already chosen; together with previousRatio it carries
    // their average forward.
    double weight = 0.0;
    GtxVector previousRatio;
    GtxVectorTable extents, spacings;
    constexpr double kNoCandidate = 1e37;
    for (int32_t i = 0; i < count;) {
        double best = kNoCandidate;
        int32_t chosen = i;
        GtxVector chosenRatio, fallbackRatio;
        double chosenWeight = 0.0, fallbackWeight = 0.0;
        for (int32_t j = i; j < count; ++j) {
            const GtxWordRun& head = runs[static_cast<size_t>(i)];
            const GtxWordRun& tail = runs[static_cast<size_t>(j)];
            // A single glyph, as opposed to a single word, has no inner advances to stretch and
            // needs the other formula.
            const GtxVector f = head.first == tail.last
                                    ? ComputeGlyphStretch(text, w, head.first)
                                    : ComputeStretch(text, w, head.first, tail.last, tail.lastWithSpaces);
            ApplyStretch(text, f, head.first, tail.lastWithSpaces, extents, spacings);
            const GtxVector r = AverageRatio(extents, spacings);
            const double n = extents.Count();
            const double total = weight + n;
            // Weighted by glyph count, so a loose line can be balanced by a tighter one later. 20
            // glyphs at 0.1 followed by 10 at 0.4 average (4 + 2) / 30 = 0.2.
            const GtxVector g = total > 0.0 ? (r * n + previousRatio * weight) / total : GtxVector();
            // Noted before the candidate is judged, so the averages stay usable when even the
            // first run is rejected.
            if (j == i) {
                fallbackRatio = g;
                fallbackWeight = total;
            }
            const double d = (g.x - fTargetRatio.x) * (g.x - fTargetRatio.x) +
                             (g.y - fTargetRatio.y) * (g.y - fTargetRatio.y);
            // Compressed beyond its glyphs: no longer line can do better.
            const bool negative = fToLocal.LocalX(r) < 0.0;
            // The strict comparison keeps the shorter line when two candidates are equally near.
            if (d < best && !negative) {
                best = d;
                chosen = j;
                chosenRatio = g;
                chosenWeight = total;
            }
            if (negative || std::isnan(d)) break;
        }
        // A run too wide for the frame still gets a line of its own. This also makes sure that i
        // moves forward each round and the loop ends.
        if (best == kNoCandidate) {
            chosen = i;
            chosenRatio = fallbackRatio;
            chosenWeight = fallbackWeight;
        }
        lineStarts.Append(runs[static_cast<size_t>(i)].first);
        // Trailing spaces stay with the line they end, so the next line starts with its own run.
        lineEnds.Append(runs[static_cast<size_t>(chosen)].lastWithSpaces);
        previousRatio = chosenRatio;
        weight = chosenWeight;
        i = chosen + 1;
    }
}

// Makes the anchor tables match the number of lines, then snaps to the frame those lines whose
// anchors no longer agree with their glyphs. Returns whether the number of lines changed.
bool GtxJustifiedParagraphLayout::FitAnchors(GtxEditText& text, const GtxLineTable& lineStarts,
                                             const GtxLineTable& lineEnds) {
    const int32_t lines = lineStarts.Count();
    const int32_t before = std::min(fStartAnchors.Count(), fEndAnchors.Count());
    if (lines < before) {
        fStartAnchors.SetCount(lines);
        fEndAnchors.SetCount(lines);
    } else {
        fStartAnchors.SetCount(before);
        fEndAnchors.SetCount(before);
    }
    if (lines > before) {
        GtxPoint start = before ? fStartAnchors[before - 1] : fOrigin;
        GtxPoint end = before ? fEndAnchors[before - 1] : fOrigin;
        SnapLineEnds(start, end);
        // k counts line advances from the base point. After existing lines it starts at 1, so
        // going from two anchors to four adds one and two advances to the second line; with no
        // anchors it starts at 0, which puts the first line on the origin.
        for (int32_t k = before ? 1 : 0; fStartAnchors.Count() < lines; ++k) {
            fStartAnchors.Append(start + fLineAdvance * k);
            fEndAnchors.Append(end + fLineAdvance * k);
        }
    }
    for (int32_t line = 0; line < lines; ++line) {
        const int32_t first = lineStarts[line];
        const int32_t lastVisible = text.Cursor().LastVisibleAtOrBefore(first, lineEnds[line]);
        // An end that has moved off its glyphs, as after a new break, sends the whole line back to
        // the frame's edges. Lines that still agree keep their anchors.
        if (GtxCoincide(fStartAnchors[line], text.StartPointOf(first)) &&
            GtxCoincide(fEndAnchors[line], text.GlyphAt(lastVisible)->End()))
            continue;
        SnapLineEnds(fStartAnchors[line], fEndAnchors[line]);
    }
    return lines != before;
}

void GtxJustifiedParagraphLayout::PlaceLines(GtxEditText& text, GtxReflowCommandMap* commands,
                                             const GtxLineTable& lineStarts, const GtxLineTable& lineEnds) {
    fLineStretch.RemoveAll();
    fLineRatios.RemoveAll();
    GtxVectorTable extents, spacings;
    // Anchors are read by line number, so FitAnchors must have run for these same line tables.
    const int32_t lines = std::min(lineStarts.Count(), fStartAnchors.Count());
    for (int32_t line = 0; line < lines; ++line) {
        const GtxPoint anchor = fStartAnchors[line];
        const GtxVector span = fEndAnchors[line] - anchor;
        const int32_t first = lineStarts[line], last = lineEnds[line];
        const int32_t lastVisible = text.Cursor().LastVisibleAtOrBefore(first, last);
        GtxVector width;
        if (line == lineStarts.Count() - 1 &&
            FitNaturalLastLine(text, span, first, lastVisible, last, extents, spacings, width)) {
            // The factor is taken from the old spacings, so it must be computed before the loop
            // below overwrites them. It lets UndoStretch bring this line back as well.
            fLineStretch.Append(ComputeStretch(text, width, first, lastVisible, last));
        } else {
            const GtxVector f = ComputeStretch(text, span, first, lastVisible, last);
            ApplyStretch(text, f, first, last, extents, spacings);
            fLineStretch.Append(f);
        }
        fLineRatios.Append(AverageRatio(extents, spacings));
        GtxPoint pen = anchor;
        int32_t k = 0;
        for (int32_t i = first; i <= last && k < spacings.Count(); ++i) {
            GtxEditTextGlyphBase& glyph = *text.GlyphAt(i);
            if (!glyph.IsOf(kGtxContentMask)) continue;
            text.MoveGlyph(glyph, commands, glyph.Start(), pen);
            glyph.SetSpacing(spacings[k]);
            // End() is read after the move, so each glyph starts where the moved one before it
            // ends plus its new spacing.
            pen = glyph.End() + spacings[k++];
        }
    }
    // Has to follow the loop, since it averages the spacings just set.
    UpdateAverageSpacing(text);
}

void GtxJustifiedParagraphLayout::ComputeOrigin(GtxEditText& text, GtxPoint& origin) {
    origin = text.StartPointOf(text.Cursor().FirstNavigable());
}

void GtxJustifiedParagraphLayout::AnchorToFrame(GtxEditText&) {
    const int32_t lines = std::min(fStartAnchors.Count(), fEndAnchors.Count());
    for (int32_t line = 0; line < lines; ++line) SnapLineEnds(fStartAnchors[line], fEndAnchors[line]);
    // The origin follows the first line, because FitAnchors grows new lines from it when no
    // anchors are left.
    if (lines > 0) fOrigin = fStartAnchors[0];
}

void GtxJustifiedParagraphLayout::TransformEdgeAnchors(GtxEditText&, int32_t edge, const GtxMatrix& transform) {
    // The origin sits on the left edge and so moves with the start anchors. Edges other than left
    // and right leave the anchors alone.
    if (edge == kGtxFrameLeft) {
        TransformAnchorTable(transform, fStartAnchors);
        fOrigin = transform.Apply(fOrigin);
    } else if (edge == kGtxFrameRight) {
        TransformAnchorTable(transform, fEndAnchors);
    }
}

void GtxJustifiedParagraphLayout::TransformAnchors(GtxEditText&, const GtxMatrix& transform) {
    TransformAnchorTable(transform, fStartAnchors);
    TransformAnchorTable(transform, fEndAnchors);
}
