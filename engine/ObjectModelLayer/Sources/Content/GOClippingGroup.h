#pragma once
// A group of clipping objects that clip together (the intersection of the
// members' clips).
//
// The parser adds every clip to the group of its graphics state and every
// element painted in between holds that group, so the group is copied
// before each addition. A copy shares the member list of its source: the
// list only grows at its end, each group sees its own first n members, and
// an addition appends in place while no other group already sees more. A
// run of N clips at one save level therefore costs N members, not N^2 / 2.
//
// Groups nest as deep as a file says (marked clip sequences inside one
// another): the questions asked of a group, its copies and its destruction
// use work lists, never one call per level. A walk by a visitor goes
// through the visitor's strategy for each member and stops descending at
// kMaxWalkDepth with an engine exception handed to the visitor's handler.
#include <vector>

#include "GSharedObject.h"
#include "GOClippingObject.h"

class GOClippingGroup : public GOClippingObject {
public:
    // How many groups a walk enters one inside another.
    static constexpr int32_t kMaxWalkDepth = 256;

    GOClippingGroup() = default;
    GOClippingGroup(const GOClippingGroup& other, GOCloneStrategy& strategy);
    ~GOClippingGroup() override;

    static constexpr int32_t kKind = 48;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    // BeginClippingGroup, the members handed to the strategy (which keeps,
    // replaces or drops each), EndClippingGroup.
    void Accept(GOVisitor& visitor) override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;

    // This group, a member of it or of a nested group, or a plain group
    // whose members this group all includes.
    bool IncludesClip(const GOClippingObject* other) const override;
    using GOClippingObject::IntersectsQuad;
    // Every member meets the region; an empty group does.
    bool IntersectsQuad(const GQuad& region, bool filled) const override;
    // Any member restricts painting; an empty group does not.
    bool HasClipping() const override;
    // The intersection of the members' boxes, starting from
    // (-1000000, -1000000, 1000000, 1000000); (0, 0, 0, 0) once it is empty.
    void GetBoundingBox(GRectBase<double>& out) const override;

    // Appends `clip` (the group holds a reference).
    virtual void Add(GOClippingObject* clip);
    // Takes `clip` out of this group or of a group nested in it; false when
    // it is in neither. A shared nested group is copied first; a nested
    // group that becomes empty stays.
    virtual bool Remove(GOClippingObject* clip);
    virtual GOClippingObject* GetAt(int32_t index) const;
    virtual int32_t GetCount() const { return fCount; }
    // Whether `clip` is a member of this group or of a nested one.
    bool Contains(const GOClippingObject* clip) const;

protected:
    // The member walk of Accept, between the begin and end visits of each
    // kind of group: the member list becomes what the strategy keeps.
    void WalkMembers(GOVisitor& visitor);
    // Whether a walk may enter one more group; hands the refusal to the
    // visitor's handler otherwise.
    static bool EnterWalk(GOVisitor& visitor);
    static void LeaveWalk();

private:
    struct Members : public GRefCount {
        ~Members() override;
        std::vector<GSharedObject<GOClippingObject>> items;
    };
    // Gives this group a member list that no other group sees.
    void MakeMembersOwn();
    // The members of `other`, each copied by the strategy (none dropped).
    void CopyMembers(const GOClippingGroup& other, GOCloneStrategy& strategy);

    GSharedObject<Members> fMembers;
    int32_t fCount = 0;
};
