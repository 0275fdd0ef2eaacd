/*
 * Keeps clips in a counted list that several groups may share, each seeing only its first fCount
 * entries. Add appends in place when its group sees the whole list; otherwise, and before Remove
 * takes anything out, MakeMembersOwn gives the group a list of its own. Contains and Remove also
 * search nested groups.
 */
#include "GOClippingGroup.h"

#include "GOCloneStrategyShallow.h"
#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOClippingGroup::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOClippingObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOClippingGroup::GetTypeSet() const { return ClassTypeSet(); }

void GOClippingGroup::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.BeginClippingGroup(this); });
    GuardedVisit(visitor, [&] { visitor.EndClippingGroup(this); });
}

GOClippingGroup::GOClippingGroup(const GOClippingGroup& other, GOCloneStrategy& strategy) : GOClippingObject(other) {
    if (!other.fMembers || other.fCount == 0) return;
    if (dynamic_cast<GOCloneStrategyShallow*>(&strategy)) {
        // The shallow strategy keeps every member: share the list.
        fMembers = other.fMembers;
        // The count is copied as well, because the shared list may be longer than what the source
        // sees.
        fCount = other.fCount;
        return;
    }
    fMembers = new Members();
    fMembers->items.reserve(static_cast<size_t>(other.fCount));
    for (int32_t i = 0; i < other.fCount; ++i) {
        GOClippingObject* member = other.fMembers->items[static_cast<size_t>(i)].Get();
        fMembers->items.emplace_back(strategy.CloneClip(member));
    }
    fCount = other.fCount;
}

GOClippingGroup::~GOClippingGroup() = default;

GOObject* GOClippingGroup::Clone(GOCloneStrategy& strategy) const { return new GOClippingGroup(*this, strategy); }

void GOClippingGroup::MakeMembersOwn() {
    if (!fMembers) {
        fMembers = new Members();
        return;
    }
    // Being the sole holder is not enough: entries past fCount, left by a group since gone, must
    // be dropped too.
    if (fMembers->GetRefCount() == 1 && fMembers->items.size() == static_cast<size_t>(fCount)) return;
    GSharedObject<Members> own(new Members());
    own->items.assign(fMembers->items.begin(), fMembers->items.begin() + fCount);
    fMembers = own;
}

void GOClippingGroup::Add(GOClippingObject* clip) {
    if (!clip) return;
    // Appending in place is safe while no group sharing the list sees more
    // members than this one: they all stop before the new one.
    if (!fMembers || fMembers->items.size() != static_cast<size_t>(fCount)) MakeMembersOwn();
    fMembers->items.emplace_back(clip);
    ++fCount;
}

bool GOClippingGroup::Contains(const GOClippingObject* clip) const {
    for (int32_t i = 0; i < fCount; ++i) {
        GOClippingObject* member = fMembers->items[static_cast<size_t>(i)].Get();
        if (member == clip) return true;
        // The kind test is what makes the cast valid.
        if (member->GetTypeSet().Intersects(GOTypeSet(kKind)) && static_cast<GOClippingGroup*>(member)->Contains(clip))
            return true;
    }
    return false;
}

bool GOClippingGroup::Remove(GOClippingObject* clip) {
    // Checked first, so a miss copies no list.
    if (!clip || !Contains(clip)) return false;
    MakeMembersOwn();
    auto& items = fMembers->items;
    for (int32_t i = 0; i < fCount; ++i) {
        if (items[static_cast<size_t>(i)].Get() == clip) {
            items.erase(items.begin() + i);
            --fCount;
            return true;
        }
    }
    // Reached only when the clip is no direct member; the first nested group containing it is
    // changed.
    for (int32_t i = 0; i < fCount; ++i) {
        GOClippingObject* member = items[static_cast<size_t>(i)].Get();
        if (!member->GetTypeSet().Intersects(GOTypeSet(kKind))) continue;
        GOClippingGroup* nested = static_cast<GOClippingGroup*>(member);
        if (!nested->Contains(clip)) continue;
        // This test needs MakeMembersOwn to have run: copying a shared list adds a reference to
        // each nested group, so one seen through another group's list counts more than one here.
        if (nested->GetRefCount() > 1) {
            // Another holder sees the nested group: change a copy of it.
            GOCloneStrategyShallow strategy;
            GOClippingGroup* copy = static_cast<GOClippingGroup*>(nested->Clone(strategy));
            items[static_cast<size_t>(i)] = copy;
            nested = copy;
        }
        return nested->Remove(clip);
    }
    return false;
}

// The index must be below GetCount(); the list itself may run on past this group's members.
GOClippingObject* GOClippingGroup::GetAt(int32_t index) const { return fMembers->items[static_cast<size_t>(index)].Get(); }
