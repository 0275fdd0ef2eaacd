#pragma once
// What one node of a visibility expression stands for: a group reference or
// one of the operators "Not", "And" and "Or".
#include <cstdint>

class GOOCGroup;

struct GOOCVisibilityItem {
    enum Kind : int32_t { kGroup = 1, kNot = 2, kAnd = 3, kOr = 4 };

    int32_t kind = kGroup;
    // The group of a group reference, null for an operator. Not owned: the
    // document's optional-content properties keep one group object per group
    // dictionary, and other expressions may point to it too.
    GOOCGroup* group = nullptr;
};
