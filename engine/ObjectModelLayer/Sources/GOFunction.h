#pragma once
// A PDF function of the object model (types 0, 2, 3, 4 and the identity),
// shared by a count and cached by the object factory under its PDF object.
#include "GAllocator.h"
#include "GRefCount.h"

class GOFunction : public GRefCount, public GFastAllocatable {
public:
    ~GOFunction() override;
};
