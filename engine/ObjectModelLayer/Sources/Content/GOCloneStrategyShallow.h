#pragma once
// Copies inside one document that keep every clip and resource: both are
// shared with the original.
#include "GOCloneStrategy.h"

class GOCloneStrategyShallow : public GOCloneStrategy {
public:
    GOCloneStrategyShallow();
    ~GOCloneStrategyShallow() override;

    GOClippingObject* CloneClip(GOClippingObject* clip) override;
    GOResource* CloneResource(GOResource* resource) override;
};
