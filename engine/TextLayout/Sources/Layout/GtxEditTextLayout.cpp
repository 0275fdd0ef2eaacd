/*
 * Does the arithmetic that text layouts share: shifting glyph spacing, turning a caret command
 * into an index and finding a line's stretch factor. The functions keep no state; the running
 * average spacing is passed in and updated in place. The stretch factor also depends on the engine
 * tolerance in force at the call.
 */
#include "GtxEditTextLayout.h"

#include <cmath>

#include "GNumerics.h"
#include "GtxEditText.h"

GtxEditTextLayout::~GtxEditTextLayout() = default;

namespace GtxLayoutSupport {

void ChangeSpacing(GtxEditText& text, double amount, double angle, const GtxMatrix& toLocal, int32_t mask,
                   GtxVector& current) {
    const double r = angle * kGtxDegreesToRadians;
    const GtxVector target(amount * std::cos(r), amount * std::sin(r));
    const GtxVector difference = target - current;
    GtxVector sum;
    int32_t changed = 0;
    for (int32_t i = 0; i < text.GlyphCount(); ++i) {
        GtxEditTextGlyphBase* glyph = text.GlyphAt(i);
        if (!glyph->IsOf(mask)) continue;
        GtxVector s = glyph->Spacing() + difference;
        const GtxVector extent = glyph->Extent();
        // No glyph may start before the one in front of it.
        if (toLocal.LocalX(GtxRatio(extent, s)) < -1.0) s = GtxVector() - extent;
        glyph->SetSpacing(s);
        sum += s;
        ++changed;
    }
    // Clamped glyphs count with the spacing they were given, so `current` can differ from the
    // target; with no matching glyph the target itself is stored.
    current = changed ? sum / changed : target;
}

int32_t MoveCaretAlong(const GtxEditTextCursor& cursor, int32_t index, int32_t direction, int32_t unit) {
    if (direction != kGtxCaretBackward && direction != kGtxCaretForward) return index;
    const bool forward = direction == kGtxCaretForward;
    switch (unit) {
        case kGtxCaretGlyph:
            return cursor.NextNavigable(index, forward);
        case kGtxCaretWord:
            return forward ? cursor.NextWordEnd(index, true) : cursor.NextWordStart(index, false);
        case kGtxCaretWholeText:
            return forward ? cursor.LastIndex() : cursor.FirstNavigable();
        default:
            return index;
    }
}

double StretchFactor(double sum, double target, double last) {
    const GEngineTolerance t = GGetEngineTolerance();
    if (GIsEqualDouble(sum, 0.0, t.tolerance, t.relative)) return 1.0;
    // With sum 80, target 100 and last 10 the factor is 90 / 80 = 1.125. A last extent longer than
    // the target makes it negative, which becomes 0.
    const double factor = (target - last) / sum;
    return factor < 0.0 ? 0.0 : factor;
}

}  // namespace GtxLayoutSupport
