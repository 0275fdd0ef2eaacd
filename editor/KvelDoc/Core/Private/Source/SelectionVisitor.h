#pragma once
// The walks every selection operation is made of. A selectable object holds
// its own selected flag and history, so selecting is visiting: an action on
// every selectable object a predicate accepts, and the hits under a point
// turned into the objects a click selects.
#include <boost/function.hpp>

#include <cstdint>

#include "Geometry.h"
#include "Visitor.h"

namespace KvelDoc {

class Selectable;

// How a selection combines with the one before: the new one replaces it, or
// toggles it. Other values change no flag.
struct SelectionMode {
    enum Type : int32_t { Replace = 0, Xor = 1 };
};

using SelectionAction = boost::function<void(Selectable&)>;
using SelectionPredicate = boost::function<bool(Selectable&)>;

// The action on every selectable object the predicate accepts, hidden and
// locked ones included, each after its children.
class SelectionVisitor : public VisitorBase {
public:
    SelectionVisitor(SelectionAction action, SelectionPredicate predicate);
    ~SelectionVisitor() override;

    void LeaveSelectable(Selectable& object) override;

private:
    SelectionAction fAction;
    SelectionPredicate fPredicate;
};

// Whether an odd number of the outlines of the object's painted areas (at
// precision 1) contain the point; a point on an outline is contained by it.
bool PointInsideObject(Selectable& object, const KvelObj::Point& point);

// What a click on the object selects: the object, or the group it is picked
// through: an atomic group, or a wrapper whose only child besides clipping
// paths is the object (unless that child is a group with a transparency of
// its own), climbing while that holds.
Selectable* ResolveSelectionTarget(Selectable& object);

}  // namespace KvelDoc
