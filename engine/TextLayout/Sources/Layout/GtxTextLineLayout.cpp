/*
 * Spaces the glyphs of a text that runs along one baseline, using one vector for space-like glyphs
 * and one for visible ones, both turned to the layout's angle. MeasureSpacing averages these
 * vectors from the gaps in the text, or takes the default metrics when there is no gap to read.
 * ChangeSpacing then alters one of them and reflows. The bounds are separate state that
 * UpdateBounds must refresh once the glyphs have their places.
 */
#include "GtxTextLineLayout.h"

#include <cmath>

#include "GtxEditText.h"

GtxTextLineLayout::GtxTextLineLayout(double angle)
    : fCopied(false), fAngle(angle), fToLocal(GtxMatrix::ToLocal(angle)) {}

// The source's bounds are not taken over, as they belong to its own text; they stay at their
// default until UpdateBounds runs.
GtxTextLineLayout::GtxTextLineLayout(const GtxTextLineLayout& source, bool copied)
    : fCopied(copied),
      fBounds(),
      fAngle(source.fAngle),
      fCharacterSpacing(source.fCharacterSpacing),
      fSpaceSpacing(source.fSpaceSpacing),
      fToLocal(source.fToLocal) {}

GtxTextLineLayout::GtxTextLineLayout(double characterAmount, double spaceAmount, double angle)
    : fCopied(false),
      fAngle(angle),
      fCharacterSpacing(GtxRotate(GtxVector(characterAmount, 0.0), angle)),
      fSpaceSpacing(GtxRotate(GtxVector(spaceAmount, 0.0), angle)) {}

// Only the distance along the baseline decides, so a raised or lowered glyph keeps its place in
// the reading order.
bool GtxTextLineLayout::IsBefore(const GtxEditTextGlyphBase& a, const GtxEditTextGlyphBase& b) const {
    const GtxPoint pa = a.Start(), pb = b.Start();
    return fToLocal.LocalX(pa) < fToLocal.LocalX(pb);
}

GtxVector GtxTextLineLayout::GetGlyphSpacing(const GtxEditTextGlyphBase& glyph, int32_t) const {
    if (glyph.IsOf(kGtxSpaceLikeMask)) return fSpaceSpacing;
    if (glyph.IsOf(kGtxVisibleMask)) return fCharacterSpacing;
    return GtxVector();
}

int32_t GtxTextLineLayout::MoveCaret(GtxEditText& text, int32_t index, int32_t direction, int32_t unit) {
    return GtxLayoutSupport::MoveCaretAlong(text.Cursor(), index, direction, unit);
}

GtxLineQuad GtxTextLineLayout::GetFrameQuad(double) const { return fBounds; }

void GtxTextLineLayout::MoveFrameEdge(GtxEditText&, int32_t, const GtxVector&) {}

void GtxTextLineLayout::Move(GtxEditText&, const GtxVector&, GtxReflowCommandMap*) {}

void GtxTextLineLayout::UseDefaultSpacing() {
    const GtxDefaultTextMetrics& metrics = GtxDefaultTextMetrics::Instance();
    fCharacterSpacing = GtxRotate(GtxVector(metrics.characterAdvance, 0.0), fAngle);
    fSpaceSpacing = GtxRotate(GtxVector(metrics.spaceAdvance, 0.0), fAngle);
}

// Averages the gaps per kind. In "ab c" with gaps of 1 after a and 3 after b, visible glyphs get
// 2, the space gives its own gap, and c, whose gap is not counted, is set to 2. Without `measure`
// the vectors stay as they are and only the last content glyph changes.
void GtxTextLineLayout::MeasureSpacing(GtxEditText& text, bool measure) {
    text.ComputeSpacing();
    int32_t lastContent = -1;
    for (int32_t i = text.GlyphCount() - 1; i >= 0 && lastContent < 0; --i)
        if (text.GlyphAt(i)->IsOf(kGtxContentMask)) lastContent = i;
    if (measure) {
        GtxVector spaceSum, otherSum;
        int32_t spaceCount = 0, otherCount = 0;
        // The last content glyph's spacing trails the line and says nothing.
        for (int32_t i = 0; i < lastContent; ++i) {
            const GtxEditTextGlyphBase* glyph = text.GlyphAt(i);
            if (!glyph->IsOf(kGtxContentMask)) continue;
            if (glyph->IsOf(kGtxSpaceLikeMask)) {
                spaceSum += glyph->Spacing();
                ++spaceCount;
            } else {
                otherSum += glyph->Spacing();
                ++otherCount;
            }
        }
        if (spaceCount == 0 && otherCount == 0) {
            UseDefaultSpacing();
        } else {
            fCharacterSpacing = otherCount ? otherSum / otherCount : GtxVector();
            // A text without inner spaces lends them the character vector; one with only spaces
            // leaves the character vector zero.
            fSpaceSpacing = spaceCount ? spaceSum / spaceCount : fCharacterSpacing;
        }
    }
    if (lastContent >= 0) {
        GtxEditTextGlyphBase* last = text.GlyphAt(lastContent);
        last->SetSpacing(last->IsOf(kGtxSpaceLikeMask) ? fSpaceSpacing : fCharacterSpacing);
    }
}

void GtxTextLineLayout::UpdateBounds(GtxEditText& text) {
    std::vector<GtxLineQuad> quads;
    text.LineQuads(GtxSelectionValue{text.Cursor().FirstNavigable(), text.Cursor().LastIndex(), 1}, quads);
    // With no quads the bounds are reset, so those of earlier content do not linger.
    fBounds = quads.empty() ? GtxLineQuad() : quads.front();
}

void GtxTextLineLayout::ChangeSpacing(GtxEditText& text, double amount, bool spaces, GtxReflowCommandMap* commands) {
    GtxLayoutSupport::ChangeSpacing(text, amount, fAngle, fToLocal, spaces ? kGtxSpaceLikeMask : kGtxVisibleMask,
                                    spaces ? fSpaceSpacing : fCharacterSpacing);
    Reflow(text, commands);
}
