#pragma once
// A halftone dictionary or stream of the object model, shared by a count and
// cached by the object factory under its PDF object.
#include "GAllocator.h"
#include "GRefCount.h"

class GOHalftone : public GRefCount, public GFastAllocatable {
public:
    ~GOHalftone() override;
};
