#pragma once
// Copies content into the same or another document without duplicating
// resources: a resource the target already holds (the same object, or one
// deeply equivalent to it) is reused, anything else is deeply copied once
// per run; a clip shared by several sources is copied once, and the copies
// share it as the sources did.
#include <map>

#include "GACloneUtilities.h"
#include "GOCloneStrategy.h"
#include "GSharedObject.h"

class GOClippingObject;

class GOCloneStrategyMergeRes : public GOCloneStrategy {
public:
    explicit GOCloneStrategyMergeRes(const GADoc& target);
    ~GOCloneStrategyMergeRes() override;

    GOClippingObject* CloneClip(GOClippingObject* clip) override;
    GOResource* CloneResource(GOResource* resource) override;

protected:
    // The copy recorded for `clip`: true with `out` set (null for a clip
    // that was dropped), false when the clip was not met yet.
    bool FindClonedClip(GOClippingObject* clip, GOClippingObject*& out) const;
    void RecordClonedClip(GOClippingObject* clip, GOClippingObject* copy);

private:
    GAObjectMap fMerged;
    std::map<GOClippingObject*, std::pair<GSharedObject<GOClippingObject>, GSharedObject<GOClippingObject>>> fClips;
};
