#pragma once
// Marquee selection: the objects lying inside a rectangle (bounds
// inclusive) become selected, or have their selection toggled, each saving
// its former state. The box pass tests whole transformed boxes; the outline
// pass also takes an object some of whose transformed outlines lie inside,
// and hands back the matching outlines of the objects' source geometry.
#include <vector>

#include "Compound.h"
#include "Geometry.h"
#include "SelectionVisitor.h"

namespace KvelDoc {

class Visitable;

// Text objects are left as they are, with nothing below them visited. The
// outlines are the objects' own, not copies.
std::vector<KvelObj::Outline*> RunSelectObjectIfOutlineInside(Visitable& visitable, const SelectionPredicate& filter,
                                                              const KvelObj::Rectangle& region,
                                                              SelectionMode::Type mode, double precision);

// The box test of one object; always true (its children are visited).
bool SelectIfBoxInside(Selectable& object, const KvelObj::Rectangle& region, const SelectionPredicate& filter,
                       SelectionMode::Type mode, double precision);

// The box test on every selectable object, at precision 1.
void SelectBoxesInside(Visitable& visitable, const SelectionPredicate& filter, const KvelObj::Rectangle& region,
                       SelectionMode::Type mode);

}  // namespace KvelDoc
