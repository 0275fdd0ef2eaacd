#pragma once
// The stroke and fill colours of a graphics state, shared by the states and
// elements made under them and copied before a change. The colours come
// with the colour specifications; until then the record carries only its
// sharing.
#include "GAllocator.h"
#include "GRefCount.h"

class GOCloneStrategy;

class GOColorState : public GRefCount, public GFastAllocatable {
public:
    GOColorState() = default;
    ~GOColorState() override;

    virtual GOColorState* Clone(GOCloneStrategy& strategy) const;
};
