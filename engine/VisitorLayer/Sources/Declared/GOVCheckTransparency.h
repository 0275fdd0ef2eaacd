#pragma once
// Reports transparent objects, as GOVSelectTransparency selects them.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckTransparency : public GOVDeclaredVisitor {
public:
    GOVCheckTransparency(int32_t first, int32_t second, int32_t spot)
        : GOVDeclaredVisitor("GOVCheckTransparency", kFamilyCheck, 3004, {first, second, spot}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckTransparency(*this); }
    int32_t GetFirst() const { return GetInteger(0); }
    int32_t GetSecond() const { return GetInteger(1); }
    int32_t GetSpot() const { return GetInteger(2); }
};
