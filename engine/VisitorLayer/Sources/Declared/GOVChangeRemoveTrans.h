#pragma once
// Removes transparency from the selected objects.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeRemoveTrans : public GOVDeclaredVisitor {
public:
    GOVChangeRemoveTrans(int32_t first, int32_t second, int32_t third)
        : GOVDeclaredVisitor("GOVChangeRemoveTrans", kFamilyChange, 3133, {first, second, third}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeRemoveTrans(*this); }
    int32_t GetFirst() const { return GetInteger(0); }
    int32_t GetSecond() const { return GetInteger(1); }
    int32_t GetThird() const { return GetInteger(2); }
};
