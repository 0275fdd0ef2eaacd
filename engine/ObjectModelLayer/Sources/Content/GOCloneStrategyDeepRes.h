#pragma once
// Copies that must own what they use: every clip is cloned and every
// resource deeply copied into the target document. With the fresh-copy flag
// each resource is copied again even when the same run copied its PDF
// object before; without it a resource met twice is copied once.
#include <cstdint>

#include "GOCloneStrategy.h"

class GOCloneStrategyDeepRes : public GOCloneStrategy {
public:
    GOCloneStrategyDeepRes(const GADoc& target, int32_t freshCopy);
    ~GOCloneStrategyDeepRes() override;

    GOClippingObject* CloneClip(GOClippingObject* clip) override;
    GOResource* CloneResource(GOResource* resource) override;

private:
    int32_t fFreshCopy;
};
