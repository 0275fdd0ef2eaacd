/*
 * Combines the member clips as a union: a hit test stops at the first member that meets the
 * region, and the box grows around the members' boxes. An all-zero box stands for an empty one,
 * both in a member's answer and in the running result. Visitors get a begin call, the members,
 * then an end call.
 */
#include "GOTextClippingGroup.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

namespace {

// The comparison is exact on all four sides: a box of zero width at x = 5 is not empty here and
// still widens the union.
bool GOTextClipGroupIsZero(const GRectBase<double>& box) {
    return box.left == 0 && box.bottom == 0 && box.right == 0 && box.top == 0;
}

}  // namespace

const GOTypeSet& GOTextClippingGroup::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOClippingGroup::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOTextClippingGroup::GetTypeSet() const { return ClassTypeSet(); }

void GOTextClippingGroup::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.BeginTextClippingGroup(this); });
    WalkMembers(visitor);
    GuardedVisit(visitor, [&] { visitor.EndTextClippingGroup(this); });
}

bool GOTextClippingGroup::IntersectsQuad(const GQuad& region, bool filled) const {
    for (int32_t i = 0; i < GetCount(); ++i)
        if (const GOClippingObject* member = GetAt(i))
            if (member->IntersectsQuad(region, filled)) return true;
    return false;
}

void GOTextClippingGroup::GetBoundingBox(GRectBase<double>& out) const {
    out = GRectBase<double>();
    for (int32_t i = GetCount() - 1; i >= 0; --i) {
        const GOClippingObject* member = GetAt(i);
        if (!member) continue;
        GRectBase<double> box;
        member->GetBoundingBox(box);
        if (GOTextClipGroupIsZero(box)) continue;
        // The first non-empty box replaces the zero start value. Merging it instead would pull in
        // the origin: a box from 10 to 20 would come out as 0 to 20.
        if (GOTextClipGroupIsZero(out)) {
            out = box;
            continue;
        }
        if (box.left < out.left) out.left = box.left;
        if (box.bottom < out.bottom) out.bottom = box.bottom;
        if (box.right > out.right) out.right = box.right;
        if (box.top > out.top) out.top = box.top;
    }
}

// A null clip counts as included; otherwise identity decides, not equal content.
bool GOTextClippingGroup::IncludesClip(const GOClippingObject* other) const { return !other || other == this; }

GOObject* GOTextClippingGroup::Clone(GOCloneStrategy& strategy) const { return new GOTextClippingGroup(*this, strategy); }
