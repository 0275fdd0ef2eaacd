#pragma once
// Selects images by their effective resolution and the comparator code.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectByImageResolution : public GOVDeclaredVisitor {
public:
    GOVSelectByImageResolution(int32_t resolution, int32_t comparison)
        : GOVDeclaredVisitor("GOVSelectByImageResolution", kFamilySelect, -1, {resolution, comparison}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectByImageResolution(*this); }
    int32_t GetResolution() const { return GetInteger(0); }
    int32_t GetComparison() const { return GetInteger(1); }
};
