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
#include <vector>

#include "GSharedObject.h"
#include "GOClippingObject.h"

class GOClippingGroup : public GOClippingObject {
public:
    GOClippingGroup() = default;
    GOClippingGroup(const GOClippingGroup& other, GOCloneStrategy& strategy);
    ~GOClippingGroup() override;

    static constexpr int32_t kKind = 48;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;

    // Appends `clip` (the group holds a reference).
    virtual void Add(GOClippingObject* clip);
    // Takes `clip` out of this group or of a group nested in it; false when
    // it is in neither. A shared nested group is copied first.
    virtual bool Remove(GOClippingObject* clip);
    virtual GOClippingObject* GetAt(int32_t index) const;
    virtual int32_t GetCount() const { return fCount; }
    // Whether `clip` is a member of this group or of a nested one.
    bool Contains(const GOClippingObject* clip) const;

private:
    struct Members : public GRefCount {
        std::vector<GSharedObject<GOClippingObject>> items;
    };
    // Gives this group a member list that no other group sees.
    void MakeMembersOwn();

    GSharedObject<Members> fMembers;
    int32_t fCount = 0;
};
