/*
 * Measures and compares boxes: ClippedBoxOnPage yields an element's box after clipping, and the
 * other functions tell whether boxes are usable, overlap or lie apart.
 */
#include "GOVSelectionBoxes.h"

#include <algorithm>
#include <cmath>

#include "GOClippingObject.h"
#include "GOContext.h"
#include "GOElement.h"
#include "GSharedObject.h"

namespace GOVSelectionBoxes {

bool IsUsable(const Rect& box) {
    return std::isfinite(box.left) && std::isfinite(box.right) && std::isfinite(box.bottom) &&
           std::isfinite(box.top) && box.right > box.left && box.top > box.bottom;
}

bool Overlap(const Rect& a, const Rect& b) {
    // Strict comparison keeps touching boxes apart: spans of 0 to 10 and 10 to 20 give 10 > 10,
    // which is false.
    return std::min(a.right, b.right) > std::max(a.left, b.left) && std::min(a.top, b.top) > std::max(a.bottom, b.bottom);
}

bool LiesOutside(const Rect& box, const Rect& mask) { return IsUsable(box) && IsUsable(mask) && !Overlap(box, mask); }

void ClippedBoxOnPage(GOElement* element, Rect& out) {
    out = Rect();
    if (!element) return;
    element->GetBoundingBox(out);
    GSharedObject<GOClippingObject> clip(element->GetClip());
    if (clip) {
        Rect clipBox;
        clip->GetBoundingBox(clipBox);
        out.Intersect(clipBox);
    }
    // An unusable result is returned untransformed, so callers must test it with IsUsable.
    if (IsUsable(out)) GOContext::TransformRect(out, 0, false);
}

}  // namespace GOVSelectionBoxes
