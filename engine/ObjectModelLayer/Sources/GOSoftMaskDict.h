#pragma once
// A soft-mask dictionary of the object model, shared by a count and cached by
// the object factory under its PDF object.
#include "GAllocator.h"
#include "GRefCount.h"

class GOContent;

class GOSoftMaskDict : public GRefCount, public GFastAllocatable {
public:
    ~GOSoftMaskDict() override;

    // The mask's content for a walk; none until the mask's group is read.
    virtual GOContent* GetContent();
    // Writes the mask's content back into its group; nothing until the
    // mask's group is read.
    virtual void WriteBack();
};
