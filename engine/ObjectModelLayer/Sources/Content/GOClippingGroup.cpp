#include "GOClippingGroup.h"

#include "GException.h"
#include "GOCloneStrategyShallow.h"
#include "GOContextScope.h"
#include "GOProcessingStrategy.h"
#include "GOTextClippingGroup.h"
#include "GOVisitor.h"

namespace {

bool GOClipGroupIsGroup(const GOClippingObject* clip) {
    return clip && clip->GetTypeSet().Intersects(GOTypeSet(GOClippingGroup::kKind));
}

bool GOClipGroupIsTextGroup(const GOClippingObject* clip) {
    return clip && clip->GetTypeSet().Intersects(GOTypeSet(GOTextClippingGroup::kKind));
}

// Released members wait here while a release is in progress on this
// thread, so that a chain of nested groups is freed in a loop.
thread_local std::vector<GOClippingObject*>* gGOClipGroupReleasing = nullptr;

// Copies of nested groups wait here while a copy is in progress on this
// thread: each is given its members by the outermost copy's loop.
struct GOClipGroupCopyJob {
    GOClippingGroup* copy;
    const GOClippingGroup* source;
    GOCloneStrategy* strategy;
};
thread_local std::vector<GOClipGroupCopyJob>* gGOClipGroupCopying = nullptr;

thread_local int32_t gGOClipGroupWalkDepth = 0;

// "Invalid data to decode": the clip nests deeper than a walk goes.
constexpr int32_t kGOClipGroupTooDeep = 2452;

// Calls `leaf` for every member that is no group, in the groups nested in
// `group` (text clipping groups included), members from the last to the
// first; stops when it answers false.
template <class Leaf>
bool GOClipGroupEachLeaf(const GOClippingGroup* group, Leaf leaf) {
    std::vector<const GOClippingGroup*> pending(1, group);
    while (!pending.empty()) {
        const GOClippingGroup* g = pending.back();
        pending.pop_back();
        for (int32_t i = g->GetCount() - 1; i >= 0; --i) {
            const GOClippingObject* member = g->GetAt(i);
            if (!member) continue;
            if (GOClipGroupIsGroup(member))
                pending.push_back(static_cast<const GOClippingGroup*>(member));
            else if (!leaf(member))
                return false;
        }
    }
    return true;
}

}  // namespace

const GOTypeSet& GOClippingGroup::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOClippingObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOClippingGroup::GetTypeSet() const { return ClassTypeSet(); }

GOClippingGroup::Members::~Members() {
    if (items.empty()) return;
    // Within a release, the members go straight to its list: a chain of
    // nested groups makes no list of its own per level.
    std::vector<GOClippingObject*> releasing;
    std::vector<GOClippingObject*>& held = gGOClipGroupReleasing ? *gGOClipGroupReleasing : releasing;
    if (!gGOClipGroupReleasing) releasing.reserve(items.size());
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        if (GOClippingObject* member = item->Get()) {
            member->AddRef();
            held.push_back(member);
        }
    }
    items.clear();
    if (gGOClipGroupReleasing) return;
    gGOClipGroupReleasing = &releasing;
    while (!releasing.empty()) {
        GOClippingObject* member = releasing.back();
        releasing.pop_back();
        member->Release();
    }
    gGOClipGroupReleasing = nullptr;
}

void GOClippingGroup::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.BeginClippingGroup(this); });
    WalkMembers(visitor);
    GuardedVisit(visitor, [&] { visitor.EndClippingGroup(this); });
}

bool GOClippingGroup::EnterWalk(GOVisitor& visitor) {
    if (gGOClipGroupWalkDepth >= kMaxWalkDepth) {
        GuardedVisit(visitor, [] { throw GSimpleException(kGOClipGroupTooDeep); });
        return false;
    }
    ++gGOClipGroupWalkDepth;
    return true;
}

void GOClippingGroup::LeaveWalk() { --gGOClipGroupWalkDepth; }

void GOClippingGroup::WalkMembers(GOVisitor& visitor) {
    if (fCount == 0) return;
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    if (!strategy) return;
    if (!EnterWalk(visitor)) return;
    // The members as they were: a visitor may change the group meanwhile.
    const std::vector<GSharedObject<GOClippingObject>> walked(fMembers->items.begin(), fMembers->items.begin() + fCount);
    std::vector<GSharedObject<GOClippingObject>> kept;
    kept.reserve(walked.size());
    bool changed = false;
    try {
        for (const auto& member : walked) {
            GOClippingObject* result = member.Get();
            try {
                result = strategy->ProcessSharedChild(member.Get(), visitor);
            } catch (GException&) {
                visitor.GetExceptionHandler()->HandleCurrentException();
            }
            if (result != member.Get()) changed = true;
            if (result) kept.emplace_back(result);
        }
    } catch (...) {
        LeaveWalk();
        throw;
    }
    LeaveWalk();
    if (!changed) return;
    GSharedObject<Members> list(new Members());
    list->items.swap(kept);
    fCount = static_cast<int32_t>(list->items.size());
    fMembers = list;
}

GOClippingGroup::GOClippingGroup(const GOClippingGroup& other, GOCloneStrategy& strategy) : GOClippingObject(other) {
    if (!other.fMembers || other.fCount == 0) return;
    if (dynamic_cast<GOCloneStrategyShallow*>(&strategy)) {
        // The shallow strategy keeps every member: share the list.
        fMembers = other.fMembers;
        fCount = other.fCount;
        return;
    }
    if (gGOClipGroupCopying) {
        // A nested group of a copy in progress: the copy's loop fills it.
        gGOClipGroupCopying->push_back({this, &other, &strategy});
        return;
    }
    std::vector<GOClipGroupCopyJob> jobs(1, GOClipGroupCopyJob{this, &other, &strategy});
    gGOClipGroupCopying = &jobs;
    try {
        while (!jobs.empty()) {
            const GOClipGroupCopyJob job = jobs.back();
            jobs.pop_back();
            job.copy->CopyMembers(*job.source, *job.strategy);
        }
    } catch (...) {
        gGOClipGroupCopying = nullptr;
        throw;
    }
    gGOClipGroupCopying = nullptr;
}

void GOClippingGroup::CopyMembers(const GOClippingGroup& other, GOCloneStrategy& strategy) {
    GSharedObject<Members> list(new Members());
    list->items.reserve(static_cast<size_t>(other.fCount));
    for (int32_t i = 0; i < other.fCount; ++i) {
        GOClippingObject* member = other.fMembers->items[static_cast<size_t>(i)].Get();
        if (GOClippingObject* copy = strategy.CloneClip(member)) list->items.emplace_back(copy);
    }
    fMembers = list;
    fCount = static_cast<int32_t>(list->items.size());
}

GOClippingGroup::~GOClippingGroup() = default;

GOObject* GOClippingGroup::Clone(GOCloneStrategy& strategy) const { return new GOClippingGroup(*this, strategy); }

void GOClippingGroup::MakeMembersOwn() {
    if (!fMembers) {
        fMembers = new Members();
        return;
    }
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
    if (!clip) return false;
    std::vector<const GOClippingGroup*> pending(1, this);
    while (!pending.empty()) {
        const GOClippingGroup* g = pending.back();
        pending.pop_back();
        for (int32_t i = 0; i < g->fCount; ++i) {
            const GOClippingObject* member = g->fMembers->items[static_cast<size_t>(i)].Get();
            if (member == clip) return true;
            if (GOClipGroupIsGroup(member)) pending.push_back(static_cast<const GOClippingGroup*>(member));
        }
    }
    return false;
}

bool GOClippingGroup::Remove(GOClippingObject* clip) {
    if (!clip) return false;
    // Find the way down to the clip: members from the last to the first, a
    // member itself before the groups nested in it.
    struct Step {
        const GOClippingGroup* group;
        int32_t index;  // the member looked at next, counting down
    };
    std::vector<Step> way(1, Step{this, fCount - 1});
    bool found = false;
    while (!way.empty() && !found) {
        Step& step = way.back();
        if (step.index < 0) {
            way.pop_back();
            if (!way.empty()) --way.back().index;
            continue;
        }
        const GOClippingObject* member = step.group->fMembers->items[static_cast<size_t>(step.index)].Get();
        if (member == clip) {
            found = true;
        } else if (GOClipGroupIsGroup(member)) {
            const GOClippingGroup* nested = static_cast<const GOClippingGroup*>(member);
            way.push_back(Step{nested, nested->fCount - 1});
        } else {
            --step.index;
        }
    }
    if (!found) return false;
    // Walk the way down, taking private copies of shared groups on it.
    GOClippingGroup* group = this;
    group->MakeMembersOwn();
    for (size_t level = 0; level + 1 < way.size(); ++level) {
        auto& slot = group->fMembers->items[static_cast<size_t>(way[level].index)];
        GOClippingGroup* nested = static_cast<GOClippingGroup*>(slot.Get());
        if (nested->GetRefCount() > 1) {
            // Another holder sees the nested group: change a copy of it.
            GOCloneStrategyShallow strategy;
            GOClippingGroup* copy = static_cast<GOClippingGroup*>(nested->Clone(strategy));
            slot = copy;
            nested = copy;
        }
        nested->MakeMembersOwn();
        group = nested;
    }
    auto& items = group->fMembers->items;
    items.erase(items.begin() + way.back().index);
    --group->fCount;
    return true;
}

GOClippingObject* GOClippingGroup::GetAt(int32_t index) const { return fMembers->items[static_cast<size_t>(index)].Get(); }

bool GOClippingGroup::IncludesClip(const GOClippingObject* other) const {
    if (!other || other == this) return true;
    // Whether `clip` is this group or sits in it, not looking into text
    // clipping groups (which include only themselves).
    auto reaches = [this](const GOClippingObject* clip) {
        std::vector<const GOClippingGroup*> pending(1, this);
        while (!pending.empty()) {
            const GOClippingGroup* g = pending.back();
            pending.pop_back();
            for (int32_t i = g->fCount - 1; i >= 0; --i) {
                const GOClippingObject* member = g->fMembers->items[static_cast<size_t>(i)].Get();
                if (member == clip) return true;
                if (GOClipGroupIsGroup(member) && !GOClipGroupIsTextGroup(member))
                    pending.push_back(static_cast<const GOClippingGroup*>(member));
            }
        }
        return false;
    };
    // Each pending clip must be included; a plain group is included when
    // all its members are.
    std::vector<const GOClippingObject*> pending(1, other);
    while (!pending.empty()) {
        const GOClippingObject* clip = pending.back();
        pending.pop_back();
        if (!clip || clip == this || reaches(clip)) continue;
        if (!GOClipGroupIsGroup(clip) || GOClipGroupIsTextGroup(clip)) return false;
        const GOClippingGroup* group = static_cast<const GOClippingGroup*>(clip);
        for (int32_t i = group->GetCount() - 1; i >= 0; --i) pending.push_back(group->GetAt(i));
    }
    return true;
}

bool GOClippingGroup::IntersectsQuad(const GQuad& region, bool filled) const {
    return GOClipGroupEachLeaf(this, [&](const GOClippingObject* leaf) { return leaf->IntersectsQuad(region, filled); });
}

bool GOClippingGroup::HasClipping() const {
    return !GOClipGroupEachLeaf(this, [](const GOClippingObject* leaf) { return !leaf->HasClipping(); });
}

void GOClippingGroup::GetBoundingBox(GRectBase<double>& out) const {
    GRectBase<double> box(-1000000, -1000000, 1000000, 1000000);
    bool degenerate = false;
    GOClipGroupEachLeaf(this, [&](const GOClippingObject* leaf) {
        GRectBase<double> member = box;
        leaf->GetBoundingBox(member);
        if (member.left > box.left) box.left = member.left;
        if (member.bottom > box.bottom) box.bottom = member.bottom;
        if (member.right < box.right) box.right = member.right;
        if (member.top < box.top) box.top = member.top;
        if (box.right < box.left || box.top < box.bottom) {
            box = GRectBase<double>();
            degenerate = true;
        }
        return !degenerate;
    });
    out = box;
}
