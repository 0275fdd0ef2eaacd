#pragma once
// The path geometry shared by paths and clipping paths.
// A part of the classes that contain it, not an object of its own: its kind
// is added to their sets.
#include "GOTypeSet.h"

class GOPathBase {
public:
    static constexpr int32_t kKind = 20;
    static const GOTypeSet& ClassTypeSet();

    virtual ~GOPathBase();
};
