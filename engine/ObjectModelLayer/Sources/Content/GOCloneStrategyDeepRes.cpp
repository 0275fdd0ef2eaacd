/*
 * Copies clips and resources through their own Clone, passing this strategy on, so a clipping
 * group's members come back to CloneClip.
 */
#include "GOCloneStrategyDeepRes.h"

#include "GADeepCloneStrategy.h"
#include "GOClippingObject.h"
#include "GOObjectFactory.h"
#include "GOResource.h"

GOCloneStrategyDeepRes::GOCloneStrategyDeepRes(const GADoc& target, int32_t freshCopy)
    : GOCloneStrategy(target, new GADeepCloneStrategy()), fFreshCopy(freshCopy) {}

GOCloneStrategyDeepRes::~GOCloneStrategyDeepRes() = default;

GOClippingObject* GOCloneStrategyDeepRes::CloneClip(GOClippingObject* clip) {
    // No record is kept: a clip shared by two elements becomes two copies.
    return clip ? static_cast<GOClippingObject*>(clip->Clone(*this)) : nullptr;
}

GOResource* GOCloneStrategyDeepRes::CloneResource(GOResource* resource) {
    if (!resource) return nullptr;
    const GAObject& object = resource->GetObject();
    if (fFreshCopy) {
        GetPDFStrategy()->ForgetClone(object);
    } else {
        // A resource copied earlier in this run keeps its one copy.
        GAObject earlier;
        // A recorded copy is not enough: with no factory, or no cached resource for it, control
        // falls through to Clone.
        if (GetPDFStrategy()->FindClone(object, earlier) && earlier.IsValid())
            if (GOObjectFactory* factory = GOObjectFactory::GetInstance())
                if (GOResource* cached = factory->FindCachedResource(earlier)) return cached;
    }
    return static_cast<GOResource*>(resource->Clone(*this));
}
