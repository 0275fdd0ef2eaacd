/*
 * Fits one line of glyphs between two fixed points by changing only the spacing, not the glyph
 * extents. Layout sorts the glyphs and then either measures the line ends and spacing ratios from
 * them or keeps those copied from a template. Reflow reads the stored ends, stretches the
 * advances, moves the glyphs and measures the ratios again, so Layout has to come first.
 * GetGlyphSpacing answers from these ratios.
 */
#include "GtxJustifiedLineLayout.h"

#include <vector>

#include "GtxEditText.h"

GtxJustifiedLineLayout::GtxJustifiedLineLayout(GtxEditText&, double angle) : GtxTextLineLayout(angle) {}

GtxJustifiedLineLayout::GtxJustifiedLineLayout(GtxEditText&, const GtxJustifiedLineLayout& layoutTemplate)
    : GtxTextLineLayout(layoutTemplate, true),
      fLineStart(layoutTemplate.fLineStart),
      fLineEnd(layoutTemplate.fLineEnd),
      fCharacterRatio(layoutTemplate.fCharacterRatio),
      fSpaceRatio(layoutTemplate.fSpaceRatio) {}

void GtxJustifiedLineLayout::GetKind(int32_t& kind, int32_t& alignment) const {
    kind = kGtxLineLayout;
    alignment = kGtxAlignJustified;
}

// Sorting comes first because ComputeLineEnds picks glyphs by index. A copied layout skips
// MeasureRatios, which would overwrite the template's ratios with those of the present glyphs.
void GtxJustifiedLineLayout::Layout(GtxEditText& text, bool) {
    text.SortGlyphs(*this);
    if (fCopied) {
        ComputeLineEnds(text, false);
        MeasureSpacing(text, false);
    } else {
        ComputeLineEnds(text, true);
        MeasureSpacing(text, true);
        MeasureRatios(text);
    }
    UpdateBounds(text);
}

GtxVector GtxJustifiedLineLayout::GetGlyphSpacing(const GtxEditTextGlyphBase& glyph, int32_t) const {
    const GtxVector e = glyph.Extent();
    if (glyph.IsOf(kGtxSpaceLikeMask)) return GtxVector(e.x * fSpaceRatio.x, e.y * fSpaceRatio.y);
    if (glyph.IsOf(kGtxVisibleMask)) return GtxVector(e.x * fCharacterRatio.x, e.y * fCharacterRatio.y);
    return GtxVector();
}

void GtxJustifiedLineLayout::SetCharacterSpacing(GtxEditText&, double, GtxReflowCommandMap*) {}

void GtxJustifiedLineLayout::SetSpaceSpacing(GtxEditText&, double, GtxReflowCommandMap*) {}

void GtxJustifiedLineLayout::ComputeLineEnds(GtxEditText& text, bool measure) {
    GtxEditTextGlyphBase& start = *text.GlyphAt(0);
    // The first and last glyphs are left out of the measurement, so with two or fewer nothing lies
    // between them and both ends fall on the first glyph's start. The text must hold at least one
    // glyph.
    if (measure && text.GlyphCount() <= 2) {
        fLineStart = fLineEnd = start.Start();
        return;
    }
    if (measure) {
        fLineStart = text.GlyphAt(1)->Start();
        fLineEnd = text.GlyphAt(text.GlyphCount() - 2)->End();
    }
    start.SetPosition(fLineStart, fLineStart);
}

void GtxJustifiedLineLayout::MeasureRatios(GtxEditText& text) {
    GtxVector spaceSum, otherSum;
    int32_t spaceCount = 0, otherCount = 0;
    for (int32_t i = 0; i < text.GlyphCount(); ++i) {
        const GtxEditTextGlyphBase* glyph = text.GlyphAt(i);
        if (!glyph->IsOf(kGtxContentMask)) continue;
        const GtxVector ratio = GtxRatio(glyph->Extent(), glyph->Spacing());
        if (glyph->IsOf(kGtxSpaceLikeMask)) {
            spaceSum += ratio;
            ++spaceCount;
        } else {
            otherSum += ratio;
            ++otherCount;
        }
    }
    fCharacterRatio = otherCount ? otherSum / otherCount : GtxVector();
    // Without space-like glyphs the character ratio stands in; the reverse does not hold, and a
    // text of spaces alone gets a zero character ratio.
    fSpaceRatio = spaceCount ? spaceSum / spaceCount : fCharacterRatio;
}


void GtxJustifiedLineLayout::Reflow(GtxEditText& text, GtxReflowCommandMap* commands) {
    GEngineToleranceScope tolerance(GtxReflowTolerance());
    std::vector<GtxEditTextGlyphBase*> glyphs;
    for (int32_t i = 0; i < text.GlyphCount(); ++i)
        if (text.GlyphAt(i)->IsOf(kGtxContentMask)) glyphs.push_back(text.GlyphAt(i));

    // The last glyph adds only its extent, since the spacing after it lies beyond the line end.
    GtxVector sum, last;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        if (i + 1 < glyphs.size())
            sum += glyphs[i]->Advance();
        else
            last = glyphs[i]->Extent();
    }
    const GtxVector target = fLineEnd - fLineStart;
    // Each axis has its own factor. On a horizontal line the y advances sum to about 0, within the
    // 0.01 tolerance set above, so fy is 1 and y stays unstretched.
    const double fx = GtxLayoutSupport::StretchFactor(sum.x, target.x, last.x);
    const double fy = GtxLayoutSupport::StretchFactor(sum.y, target.y, last.y);

    std::vector<GtxVector> spacings(glyphs.size());
    GtxVector spaceSum, otherSum;
    int32_t spaceCount = 0, otherCount = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const GtxVector e = glyphs[i]->Extent();
        const GtxVector a = e + glyphs[i]->Spacing();
        // Three glyphs of extent 10 and spacing 2 on a line of 40 give a factor of (40 - 10) / 24
        // = 1.25: each advance grows from 12 to 15, each spacing to 5, and the glyphs start at 0,
        // 15 and 30.
        spacings[i] = GtxVector(a.x * fx - e.x, a.y * fy - e.y);
        if (glyphs[i]->IsOf(kGtxSpaceLikeMask)) {
            spaceSum += spacings[i];
            ++spaceCount;
        } else {
            otherSum += spacings[i];
            ++otherCount;
        }
    }
    if (glyphs.empty()) {
        UseDefaultSpacing();
    } else {
        fCharacterSpacing = otherCount ? otherSum / otherCount : GtxVector();
        fSpaceSpacing = spaceCount ? spaceSum / spaceCount : fCharacterSpacing;
    }

    GtxPoint pen = fLineStart;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        GtxEditTextGlyphBase& glyph = *glyphs[i];
        glyph.SetSpacing(spacings[i]);
        text.MoveGlyph(glyph, commands, glyph.Start(), pen);
        // End() is read after the move, so the next glyph follows the new position.
        pen = glyph.End() + spacings[i];
    }
    // Needed after the new spacings are set, or GetGlyphSpacing would still answer with the ratios
    // from before the stretch.
    MeasureRatios(text);
    UpdateBounds(text);
}
