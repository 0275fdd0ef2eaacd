#pragma once
// Removes the pages that GOVCheckEmptyPages would report.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVRemoveEmptyPages : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 1043;

    GOVRemoveEmptyPages(int32_t ignoreObjectsOutsidePageBox, int32_t box)
        : GOVDeclaredVisitor("GOVRemoveEmptyPages", kFamilyRemove, kIdentity, {ignoreObjectsOutsidePageBox, box}) {}
    GOVisitorBase* Clone() const override { return new GOVRemoveEmptyPages(*this); }
    int32_t GetIgnoreObjectsOutsidePageBox() const { return GetInteger(0); }
    int32_t GetBox() const { return GetInteger(1); }
};
