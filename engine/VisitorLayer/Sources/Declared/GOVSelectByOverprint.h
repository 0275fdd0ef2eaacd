#pragma once
// Selects objects by their fill and stroke overprint: 1 on, 999 either,
// anything else off.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectByOverprint : public GOVDeclaredVisitor {
public:
    GOVSelectByOverprint(int32_t fillCondition, int32_t strokeCondition)
        : GOVDeclaredVisitor("GOVSelectByOverprint", kFamilySelect, -1, {fillCondition, strokeCondition}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectByOverprint(*this); }
    int32_t GetFillCondition() const { return GetInteger(0); }
    int32_t GetStrokeCondition() const { return GetInteger(1); }
};
