#pragma once
// A soft-mask dictionary of the object model, shared by a count and cached by
// the object factory under its PDF object.
#include "GAllocator.h"
#include "GRefCount.h"

class GOSoftMaskDict : public GRefCount, public GFastAllocatable {
public:
    ~GOSoftMaskDict() override;
};
