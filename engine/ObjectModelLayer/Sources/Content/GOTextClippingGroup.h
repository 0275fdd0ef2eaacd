#pragma once
// The clipping group of one text object: the glyphs clip together, so the
// group is met where any of its members is.
#include "GOClippingGroup.h"

class GOTextClippingGroup : public GOClippingGroup {
public:
    GOTextClippingGroup() = default;
    GOTextClippingGroup(const GOTextClippingGroup& other, GOCloneStrategy& strategy) : GOClippingGroup(other, strategy) {}

    static constexpr int32_t kKind = 49;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    // Only the group itself.
    bool IncludesClip(const GOClippingObject* other) const override;
    // The glyphs clip together: the region is met where any member meets it.
    using GOClippingObject::IntersectsQuad;
    bool IntersectsQuad(const GQuad& region, bool filled) const override;
    // The union of the members' boxes (asked from the last member to the
    // first); a member whose box is all zero adds nothing.
    void GetBoundingBox(GRectBase<double>& out) const override;
};
