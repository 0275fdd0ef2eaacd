#include "GOCloneStratSelMergeRes.h"

#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingGroup.h"
#include "GOClippingObject.h"

GOCloneStratSelMergeRes::GOCloneStratSelMergeRes(const GADoc& target) : GOCloneStrategyMergeRes(target) {}

GOCloneStratSelMergeRes::~GOCloneStratSelMergeRes() = default;

GOClippingObject* GOCloneStratSelMergeRes::CloneClip(GOClippingObject* clip) {
    if (!clip) return nullptr;
    GOClippingObject* copy = nullptr;
    if (FindClonedClip(clip, copy)) return copy;
    const GOTypeSet& kinds = clip->GetTypeSet();
    if (kinds.Intersects(GOTypeSet(GOClipPath::kKind))) {
        // A clipping path is the unit of selection until paths carry their
        // sub-paths: it is copied when it is selected.
        if (clip->IsSelected()) copy = static_cast<GOClippingObject*>(clip->Clone(*this));
    } else if (kinds.Intersects(GOTypeSet(GOClipText::kKind))) {
        if (clip->IsSelected()) copy = static_cast<GOClippingObject*>(clip->Clone(*this));
    } else if (kinds.Intersects(GOTypeSet(GOClippingGroup::kKind))) {
        // The group's clone asks this strategy for each member; the members
        // it dropped are left out of the copy.
        GOClippingGroup* cloned = static_cast<GOClippingGroup*>(clip->Clone(*this));
        GOClippingGroup* group = new GOClippingGroup();
        for (int32_t i = 0; i < cloned->GetCount(); ++i)
            if (GOClippingObject* member = cloned->GetAt(i)) group->Add(member);
        delete cloned;
        if (group->GetCount() == 0) {
            delete group;
            group = nullptr;
        }
        copy = group;
    }
    RecordClonedClip(clip, copy);
    return copy;
}
