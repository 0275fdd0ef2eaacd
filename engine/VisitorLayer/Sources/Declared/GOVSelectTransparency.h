#pragma once
// Selects transparent objects; spot 1 only those in a spot colour.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectTransparency : public GOVDeclaredVisitor {
public:
    GOVSelectTransparency(int32_t first, int32_t second, int32_t spot)
        : GOVDeclaredVisitor("GOVSelectTransparency", kFamilySelect, 3143, {first, second, spot}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectTransparency(*this); }
    int32_t GetFirst() const { return GetInteger(0); }
    int32_t GetSecond() const { return GetInteger(1); }
    int32_t GetSpot() const { return GetInteger(2); }
};
