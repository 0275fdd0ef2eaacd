#pragma once
// The one view of an image shared by image XObjects and inline images.
// A part of the classes that contain it, not an object of its own: its kind
// is added to their sets.
#include "GOTypeSet.h"

class GOImageInterface {
public:
    static constexpr int32_t kKind = 53;
    static const GOTypeSet& ClassTypeSet();

    virtual ~GOImageInterface();
};
