#pragma once
// One document part of a PDF/VT document-part tree, shared by a count and
// cached by the object factory under its dictionary.
#include "GAllocator.h"
#include "GRefCount.h"

class GODPartNode : public GRefCount, public GFastAllocatable {
public:
    ~GODPartNode() override;
};
