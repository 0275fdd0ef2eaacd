#pragma once
// The glyph runs shared by text objects and text clips.
// A part of the classes that contain it, not an object of its own: its kind
// is added to their sets.
#include "GOTypeSet.h"

class GOTextBase {
public:
    static constexpr int32_t kKind = 24;
    static const GOTypeSet& ClassTypeSet();

    virtual ~GOTextBase();
};
