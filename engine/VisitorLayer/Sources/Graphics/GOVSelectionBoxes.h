#pragma once
// Box tests shared by the selections that judge where objects lie. A box
// that is not finite, inverted or without area is not usable: it never
// overlaps anything and never lies outside anything.
#include "GRectBase.h"

class GOElement;

namespace GOVSelectionBoxes {

typedef GRectBase<double> Rect;

bool IsUsable(const Rect& box);
// Whether the two usable boxes share a part of positive area.
bool Overlap(const Rect& a, const Rect& b);
// Whether both boxes are usable and share nothing of positive area.
bool LiesOutside(const Rect& box, const Rect& mask);
// The element's box cut by its own clip, in page space.
void ClippedBoxOnPage(GOElement* element, Rect& out);

}  // namespace GOVSelectionBoxes
