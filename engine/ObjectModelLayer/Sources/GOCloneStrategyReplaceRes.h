#pragma once
// Propagates replaced resources into what uses them: a resource whose PDF
// object has a recorded replacement maps to the replacement's resource;
// any other resource (an XObject or soft mask naming replaced objects) is
// copied shallowly with the replaced objects swapped in, once: the copy is
// recorded in the table, so a resource met again maps to the same copy.
// Clips are shared.
#include "GACloneUtilities.h"
#include "GOCloneStrategy.h"

class GOSoftMaskDict;

class GOCloneStrategyReplaceRes : public GOCloneStrategy {
public:
    // `replacements` (from old PDF object to new) stays the caller's and is
    // written into; `document` holds the resources being replaced.
    GOCloneStrategyReplaceRes(GAObjectMap& replacements, const GADoc& document);
    ~GOCloneStrategyReplaceRes() override;

    GOClippingObject* CloneClip(GOClippingObject* clip) override { return clip; }
    GOResource* CloneResource(GOResource* resource) override;
    virtual GOSoftMaskDict* CloneSoftMask(GOSoftMaskDict* mask);

private:
    GAObjectMap& fReplacements;
};
