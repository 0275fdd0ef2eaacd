/*
 * Places the glyphs of a one-line text against an anchor at its left end, middle or right end.
 * Layout sorts the glyphs, finds or applies the anchor and measures the spacing; Reflow later
 * moves the glyphs so that they follow one another without gaps and the line meets the anchor
 * again. Moves go through the text's MoveGlyph together with the caller's command map, and both
 * paths finish by updating the bounds.
 */
#include "GtxAlignedLineLayout.h"

#include <vector>

#include "GtxEditText.h"

namespace {

// The pointers refer to glyphs the text holds, in the text's order, so the glyphs must be sorted
// before the result is used for placing.
std::vector<GtxEditTextGlyphBase*> ContentGlyphs(const GtxEditText& text) {
    std::vector<GtxEditTextGlyphBase*> glyphs;
    glyphs.reserve(static_cast<size_t>(text.GlyphCount()));
    for (int32_t i = 0; i < text.GlyphCount(); ++i)
        if (text.GlyphAt(i)->IsOf(kGtxContentMask)) glyphs.push_back(text.GlyphAt(i));
    return glyphs;
}

// The glyph just before the end glyph.
const GtxEditTextGlyphBase& LastBeforeEnd(const GtxEditText& text) { return *text.GlyphAt(text.GlyphCount() - 2); }

// From the first content glyph on, each glyph starts where the previous
// one's advance ends; the first starts at `pen` unless `keepFirst`.
void PlaceForward(GtxEditText& text, const std::vector<GtxEditTextGlyphBase*>& glyphs, GtxPoint pen, bool keepFirst,
                  GtxReflowCommandMap* commands) {
    // MoveGlyph shifts a glyph so that the first point given lands on the second. The pen is read
    // after the move, from the glyph's new end: a glyph put at 10 with advance 5 and spacing 1
    // sends the next one to 16.
    for (size_t i = 0; i < glyphs.size(); ++i) {
        GtxEditTextGlyphBase& glyph = *glyphs[i];
        if (i > 0 || !keepFirst) text.MoveGlyph(glyph, commands, glyph.Start(), pen);
        pen = glyph.End() + glyph.Spacing();
    }
}

}  // namespace

void GtxAlignedLineLayout::Layout(GtxEditText& text, bool) {
    // Sorting comes first because the start glyph is taken from index 0, and ComputeAnchor relies
    // on the first and last content glyphs being next to the two ends.
    text.SortGlyphs(*this);
    GtxEditTextGlyphBase& start = *text.GlyphAt(0);
    // A layout made from a template already has its anchor and imposes it on the start glyph; a
    // fresh one reads the anchor from the glyphs.
    if (fCopied) {
        start.SetPosition(fAnchor, fAnchor);
        MeasureSpacing(text, false);
    } else {
        // Two glyphs or fewer means start and end glyph without content. ComputeAnchor would then
        // take the wrong glyphs, so the start glyph's own point serves as the anchor.
        if (text.GlyphCount() <= 2) {
            fAnchor = start.Start();
        } else {
            ComputeAnchor(text);
            start.SetPosition(fAnchor, fAnchor);
        }
        MeasureSpacing(text, true);
    }
    UpdateBounds(text);
}

void GtxAlignedLineLayout::SetCharacterSpacing(GtxEditText& text, double amount, GtxReflowCommandMap* commands) {
    // Shares ChangeSpacing with SetSpaceSpacing; the flag tells whether the amount is for spaces.
    ChangeSpacing(text, amount, false, commands);
}

void GtxAlignedLineLayout::SetSpaceSpacing(GtxEditText& text, double amount, GtxReflowCommandMap* commands) {
    ChangeSpacing(text, amount, true, commands);
}

GtxLeftAlignedLineLayout::GtxLeftAlignedLineLayout(GtxEditText&, double angle) : GtxAlignedLineLayout(angle) {}

GtxLeftAlignedLineLayout::GtxLeftAlignedLineLayout(GtxEditText&, const GtxLeftAlignedLineLayout& layoutTemplate)
    : GtxAlignedLineLayout(layoutTemplate, true) {}

void GtxLeftAlignedLineLayout::GetKind(int32_t& kind, int32_t& alignment) const {
    kind = kGtxLineLayout;
    alignment = kGtxAlignLeft;
}

void GtxLeftAlignedLineLayout::ComputeAnchor(GtxEditText& text) { fAnchor = text.GlyphAt(1)->Start(); }

void GtxLeftAlignedLineLayout::Reflow(GtxEditText& text, GtxReflowCommandMap* commands) {
    GEngineToleranceScope tolerance(GtxReflowTolerance());
    PlaceForward(text, ContentGlyphs(text), fAnchor, false, commands);
    UpdateBounds(text);
}

GtxCenteredLineLayout::GtxCenteredLineLayout(GtxEditText&, double angle) : GtxAlignedLineLayout(angle) {}

GtxCenteredLineLayout::GtxCenteredLineLayout(GtxEditText&, const GtxCenteredLineLayout& layoutTemplate)
    : GtxAlignedLineLayout(layoutTemplate, true) {}

void GtxCenteredLineLayout::GetKind(int32_t& kind, int32_t& alignment) const {
    kind = kGtxLineLayout;
    alignment = kGtxAlignCentred;
}

void GtxCenteredLineLayout::ComputeAnchor(GtxEditText& text) {
    // A line from x = 10 to x = 50 gets its anchor at 30.
    fAnchor = (text.GlyphAt(1)->Start() + LastBeforeEnd(text).End()) * 0.5;
}

// Works in two passes, since the middle is known only once the gaps are closed. If the first glyph
// stays at 10 and the closed line ends at 40, its middle is 25; for an anchor at 30 all placeable
// glyphs then move by 5.
void GtxCenteredLineLayout::Reflow(GtxEditText& text, GtxReflowCommandMap* commands) {
    GEngineToleranceScope tolerance(GtxReflowTolerance());
    const std::vector<GtxEditTextGlyphBase*> glyphs = ContentGlyphs(text);
    if (!glyphs.empty()) {
        PlaceForward(text, glyphs, GtxPoint(), true, commands);
        const GtxPoint middle = (glyphs.front()->Start() + glyphs.back()->End()) * 0.5;
        if (!GtxCoincide(middle, fAnchor)) {
            for (int32_t i = 0; i < text.GlyphCount(); ++i) {
                GtxEditTextGlyphBase& glyph = *text.GlyphAt(i);
                if (glyph.IsOf(kGtxPlaceableMask)) text.MoveGlyph(glyph, commands, middle, fAnchor);
            }
        }
    }
    UpdateBounds(text);
}

GtxRightAlignedLineLayout::GtxRightAlignedLineLayout(GtxEditText&, double angle) : GtxAlignedLineLayout(angle) {}

GtxRightAlignedLineLayout::GtxRightAlignedLineLayout(GtxEditText&, const GtxRightAlignedLineLayout& layoutTemplate)
    : GtxAlignedLineLayout(layoutTemplate, true) {}

void GtxRightAlignedLineLayout::GetKind(int32_t& kind, int32_t& alignment) const {
    kind = kGtxLineLayout;
    alignment = kGtxAlignRight;
}

void GtxRightAlignedLineLayout::ComputeAnchor(GtxEditText& text) { fAnchor = LastBeforeEnd(text).End(); }

// Builds the line from its right end, setting each glyph's end on the pen. With the anchor at 100,
// a last glyph 10 wide starts at 90, and a neighbour with spacing 2 ends at 88.
void GtxRightAlignedLineLayout::Reflow(GtxEditText& text, GtxReflowCommandMap* commands) {
    GEngineToleranceScope tolerance(GtxReflowTolerance());
    const std::vector<GtxEditTextGlyphBase*> glyphs = ContentGlyphs(text);
    GtxPoint pen = fAnchor;
    // The index is unsigned, so it is tested before it is lowered; an empty list skips the loop.
    for (size_t k = glyphs.size(); k-- > 0;) {
        GtxEditTextGlyphBase& glyph = *glyphs[k];
        // Spacing belongs to the gap after a glyph. The last glyph has no follower, so its spacing
        // must not push it off the anchor.
        if (k + 1 < glyphs.size()) pen -= glyph.Spacing();
        text.MoveGlyph(glyph, commands, glyph.End(), pen);
        pen = glyph.Start();
    }
    UpdateBounds(text);
}
