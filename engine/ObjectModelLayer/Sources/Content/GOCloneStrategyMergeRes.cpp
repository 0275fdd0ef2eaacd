/*
 * Remembers what each source resource and clip became, so a repeat reuses it. A new resource is
 * first matched with an equivalent for the target document and cloned only when none is found.
 */
#include "GOCloneStrategyMergeRes.h"

#include "GADeepCloneStrategy.h"
#include "GOClippingObject.h"
#include "GOObjectFactory.h"
#include "GOResource.h"

GOCloneStrategyMergeRes::GOCloneStrategyMergeRes(const GADoc& target)
    : GOCloneStrategy(target, new GADeepCloneStrategy()) {}

GOCloneStrategyMergeRes::~GOCloneStrategyMergeRes() = default;

GOResource* GOCloneStrategyMergeRes::CloneResource(GOResource* resource) {
    if (!resource) return nullptr;
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    const GAObject source = resource->GetObject();
    if (const GAObject* merged = fMerged.Lookup(source)) {
        if (merged->IsValid()) {
            if (GOResource* cached = factory ? factory->FindCachedResource(*merged) : nullptr) return cached;
            // Nothing is cached for the merged object: build a resource on it before trying
            // another copy.
            if (GOResource* made = resource->CreateFromObject(*merged)) return made;
        }
    }
    GOResource* result = factory ? factory->FindEquivalentResource(resource, GetTargetDocument()) : nullptr;
    if (!result) result = static_cast<GOResource*>(resource->Clone(*this));
    if (result) fMerged.Set(source, result->GetObject());
    return result;
}

GOClippingObject* GOCloneStrategyMergeRes::CloneClip(GOClippingObject* clip) {
    if (!clip) return nullptr;
    GOClippingObject* copy = nullptr;
    if (FindClonedClip(clip, copy)) return copy;
    copy = static_cast<GOClippingObject*>(clip->Clone(*this));
    // Within a group's copy, a nested group is recorded here still empty; the outermost copy's
    // loop fills it later.
    RecordClonedClip(clip, copy);
    return copy;
}

// True with a null `out` means the clip was met and dropped.
bool GOCloneStrategyMergeRes::FindClonedClip(GOClippingObject* clip, GOClippingObject*& out) const {
    auto found = fClips.find(clip);
    if (found == fClips.end()) return false;
    out = found->second.second.Get();
    return true;
}

void GOCloneStrategyMergeRes::RecordClonedClip(GOClippingObject* clip, GOClippingObject* copy) {
    // Holding the source too keeps its address, the key, from being reused.
    fClips[clip] = std::make_pair(GSharedObject<GOClippingObject>(clip), GSharedObject<GOClippingObject>(copy));
}
