#pragma once
// Selects objects whose colour uses a number of separations in the relation
// of the comparator code to refNum.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectNumOfColorPlates : public GOVDeclaredVisitor {
public:
    GOVSelectNumOfColorPlates(int32_t comparison, int32_t refNum)
        : GOVDeclaredVisitor("GOVSelectNumOfColorPlates", kFamilySelect, -1, {comparison, refNum}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectNumOfColorPlates(*this); }
    int32_t GetComparison() const { return GetInteger(0); }
    int32_t GetRefNum() const { return GetInteger(1); }
};
