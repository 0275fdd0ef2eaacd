#pragma once
// Reports empty pages; with the first argument 1 graphic elements outside
// the box of the box code are ignored.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckEmptyPages : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 1191;

    GOVCheckEmptyPages(int32_t ignoreObjectsOutsidePageBox, int32_t box)
        : GOVDeclaredVisitor("GOVCheckEmptyPages", kFamilyCheck, kIdentity, {ignoreObjectsOutsidePageBox, box}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckEmptyPages(*this); }
    int32_t GetIgnoreObjectsOutsidePageBox() const { return GetInteger(0); }
    int32_t GetBox() const { return GetInteger(1); }
};
