#pragma once
// Selects objects by three conditions on the colour class of their ICC
// profile: 1 RGB, 4 no condition.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectByICCTagSubType : public GOVDeclaredVisitor {
public:
    GOVSelectByICCTagSubType(int32_t first, int32_t second, int32_t third)
        : GOVDeclaredVisitor("GOVSelectByICCTagSubType", kFamilySelect, 4335, {first, second, third}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectByICCTagSubType(*this); }
    int32_t GetFirst() const { return GetInteger(0); }
    int32_t GetSecond() const { return GetInteger(1); }
    int32_t GetThird() const { return GetInteger(2); }
};
