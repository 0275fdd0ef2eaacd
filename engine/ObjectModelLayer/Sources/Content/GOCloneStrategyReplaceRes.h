#pragma once
// Propagates replaced resources into what uses them: a resource whose PDF
// object has a recorded replacement maps to the replacement's resource;
// any other resource (an XObject or soft mask naming replaced objects) is
// copied shallowly with the replaced objects swapped in, once: the copy is
// recorded in the table, so a resource met again maps to the same copy. A
// resource that reaches no replaced object is itself the answer.
// Clips are shared.
#include "GACloneUtilities.h"
#include "GOCloneStrategy.h"

class GOColorSpaceResource;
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

// The space that replaces `space` under the recorded replacements: the
// recorded one when the space itself is replaced, otherwise a copy in
// `target` whose references to replaced objects are swapped, entered in
// `replacements` so that later uses get the same copy. Null when the
// factory makes no space of it.
GOColorSpaceResource* GOMakeReplacedColorSpace(GOColorSpaceResource* space, GAObjectMap& replacements,
                                               const GADoc& target);
