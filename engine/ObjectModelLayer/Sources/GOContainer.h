#pragma once
// The owner side of a content: pages, forms, patterns, glyphs and appearances.
// A part of the classes that contain it, not an object of its own: its kind
// is added to their sets.
#include "GOTypeSet.h"

class GOContainer {
public:
    static constexpr int32_t kKind = 4;
    static const GOTypeSet& ClassTypeSet();

    virtual ~GOContainer();
};
