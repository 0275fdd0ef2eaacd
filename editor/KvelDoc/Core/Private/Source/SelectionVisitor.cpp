#include "SelectionVisitor.h"

#include <utility>

#include "ContentClasses.h"
#include "DBMeasures.h"

namespace KvelDoc {

SelectionVisitor::SelectionVisitor(SelectionAction action, SelectionPredicate predicate)
    : fAction(std::move(action)), fPredicate(std::move(predicate)) {}

SelectionVisitor::~SelectionVisitor() = default;

void SelectionVisitor::LeaveSelectable(Selectable& object) {
    if (fPredicate(object)) fAction(object);
}

bool PointInsideObject(Selectable& object, const KvelObj::Point& point) {
    const KvelObj::DatabasePosition at = KvelObj::ToDatabase(point);
    bool inside = false;
    for (auto compound = object.CompoundsBegin(KvelObj::OutlineKind::kKind2, 1.0),
              end = object.CompoundsEnd(KvelObj::OutlineKind::kKind2, 1.0);
         compound != end; ++compound)
        for (const KvelObj::Outline* outline : **compound)
            if (KvelDB::ptinpath(at.row, at.column, outline) != 0) inside = !inside;
    return inside;
}

namespace {

const KvelBlend::Transparency& DefaultSelectionTransparency() {
    static const KvelBlend::Transparency plain;
    return plain;
}

// Whether a click on the only child (besides clipping paths) of a wrapper
// stops at that child: it is a group blended otherwise than plainly.
bool StopsAtBlendedGroup(ContentObject& child) {
    auto* group = dynamic_cast<Group*>(&child);
    if (group == nullptr || !group->HasTransparency()) return false;
    const auto transparency = group->GetTransparency();
    return !(*transparency == DefaultSelectionTransparency());
}

// Whether a click on one of the parent's children climbs to the parent.
bool ClimbsToParent(ContentObject& parent) {
    if (const auto* group = dynamic_cast<const Group*>(&parent); group != nullptr && group->IsAtomic()) return true;
    bool first = true;
    for (ObjectIterator at = parent.ChildrenBegin(), end = parent.ChildrenEnd(); at != end; ++at) {
        ContentObject* child = *at;
        const auto* clippable = dynamic_cast<const Clippable*>(child);
        if (clippable != nullptr && clippable->IsClippingPath()) continue;
        if (!first) return false;
        if (StopsAtBlendedGroup(*child)) return false;
        first = false;
    }
    return true;
}

}  // namespace

Selectable* ResolveSelectionTarget(Selectable& object) {
    // Climbed without recursion: nesting read from files may be deep.
    Selectable* target = &object;
    for (;;) {
        auto* parent = dynamic_cast<Selectable*>(target->GetParent());
        if (parent != nullptr && ClimbsToParent(*parent)) {
            target = parent;
            continue;
        }
        // An atomic group is selected as a whole wherever inside it the
        // click lands, also below a plain group of several objects.
        Selectable* atomic = nullptr;
        for (ContentObject* above = parent; above != nullptr && atomic == nullptr; above = above->GetParent())
            if (const auto* group = dynamic_cast<const Group*>(above); group != nullptr && group->IsAtomic())
                atomic = dynamic_cast<Selectable*>(above);
        if (atomic == nullptr) return target;
        target = atomic;
    }
}

}  // namespace KvelDoc
