/*
 * Turns engine clips into flat lists of elementary clips, combines and compares those lists by
 * object identity, and turns a list back into one clip. MakeClipList and AppendClips lead in, with
 * SimplifyClip stripping needless groups at each step, and ClipListToClippingObject leads out. The
 * list functions in between keep the order of their input and use hash sets for lookup only.
 */
#include "ClipLists.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "GOClippingGroup.h"
#include "GOTextClippingGroup.h"
#include "GOTypeSet.h"

namespace KvelDoc {

namespace {

// A clipping group whose members clip one by one (not a text's glyphs).
GOClippingGroup* AsPlainGroup(const GOClippingObject* clip) {
    if (!clip) return nullptr;
    const GOTypeSet& kinds = clip->GetTypeSet();
    if (!kinds.Intersects(GOTypeSet(GOClippingGroup::kKind)) || kinds.Intersects(GOTypeSet(GOTextClippingGroup::kKind)))
        return nullptr;
    return static_cast<GOClippingGroup*>(const_cast<GOClippingObject*>(clip));
}

// The clips of a list, looked up in constant time: lists of deeply nested
// clips are long, and they are compared element by element.
using ClipSet = std::unordered_set<const GOClippingObject*>;

ClipSet ClipsOf(const ClipList& list) {
    ClipSet clips;
    clips.reserve(list.size());
    for (const auto& entry : list) clips.insert(entry.Get());
    return clips;
}

}  // namespace

// Counts direct members only: a group of two groups with three paths each gives 2, while
// MakeClipList gives six entries for it.
uint32_t ClipMemberCount(const GOClippingObject* clip) {
    if (!clip) return 0;
    if (const GOClippingGroup* group = AsPlainGroup(clip)) return static_cast<uint32_t>(std::max(group->GetCount(), 0));
    return 1;
}

// Only single-member chains collapse: a group holding a group holding a path gives the path, but a
// group of an empty group and a path has two members and comes back unchanged.
GOClippingObject* SimplifyClip(GOClippingObject* clip) {
    // A chain of single-member groups is followed iteratively.
    while (GOClippingGroup* group = AsPlainGroup(clip)) {
        const int32_t count = group->GetCount();
        if (count <= 0) return nullptr;
        if (count > 1) return group;
        clip = group->GetAt(0);
    }
    return clip;
}

void AppendClips(ClipList& list, GOClippingObject* clip) {
    // Groups still to walk, each with the index of its next member.
    std::vector<std::pair<GOClippingGroup*, int32_t>> open;
    GOClippingObject* next = SimplifyClip(clip);
    for (;;) {
        if (next) {
            if (GOClippingGroup* group = AsPlainGroup(next))
                open.emplace_back(group, 0);
            else
                list.emplace_back(next);
        }
        next = nullptr;
        while (!open.empty() && !next) {
            auto& top = open.back();
            if (top.second >= top.first->GetCount()) {
                open.pop_back();
                continue;
            }
            // The index moves on before the walk goes down, so the group later resumes at its next
            // member. A nested group is pushed only after this loop has ended, since growing the
            // vector could invalidate top.
            next = SimplifyClip(top.first->GetAt(top.second++));
        }
        if (!next) return;
    }
}

ClipList MakeClipList(GOClippingObject* clip) {
    ClipList list;
    AppendClips(list, clip);
    return list;
}

ClipList& ClipListUnion(ClipList& list, const ClipList& other) {
    // The set grows with the list, so a clip repeated within other is appended once; repeats the
    // list already had stay.
    ClipSet held = ClipsOf(list);
    for (const auto& clip : other)
        if (held.insert(clip.Get()).second) list.push_back(clip);
    return list;
}

ClipList& ClipListRemove(ClipList& list, const ClipList& other) {
    const ClipSet removed = ClipsOf(other);
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&removed](const GSharedObject<GOClippingObject>& clip) {
                                  return removed.count(clip.Get()) != 0;
                              }),
               list.end());
    return list;
}

ClipList ClipListIntersection(const ClipList& first, const ClipList& second) {
    const ClipSet held = ClipsOf(second);
    ClipList out;
    for (const auto& clip : first)
        if (held.count(clip.Get()) != 0) out.push_back(clip);
    return out;
}

bool ClipListEquals(const ClipList& first, const ClipList& second) { return first == second; }

// Two or more clips get a new group on each call, so equal lists give different objects: compare
// the lists, not the results.
GSharedObject<GOClippingObject> ClipListToClippingObject(const ClipList& list) {
    if (list.empty()) return GSharedObject<GOClippingObject>();
    if (list.size() == 1) return list.front();
    GSharedObject<GOClippingGroup> group(new GOClippingGroup());
    for (const auto& clip : list) group->Add(clip.Get());
    return GSharedObject<GOClippingObject>(group);
}

}  // namespace KvelDoc
