#pragma once
// Every object-model object comes from the engine's pooled allocator.
#include "GAllocator.h"

class GOObjectBase : public GFastAllocatable {
public:
    virtual ~GOObjectBase() {}
};
