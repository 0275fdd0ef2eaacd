#pragma once
// Reports objects whose flatness is less than (mode 1) or more than (mode 2)
// the value. The value is clamped to 0 to 100.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredFlatness.h"
#include "GOVDeclaredVisitor.h"

class GOVCheckFlatness : public GOVDeclaredVisitor {
public:
    GOVCheckFlatness(double flatness, int32_t mode)
        : GOVDeclaredVisitor("GOVCheckFlatness", kFamilyCheck, 3141, {GOVClampFlatness(flatness), mode}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckFlatness(*this); }
    double GetFlatness() const { return GetReal(0); }
    int32_t GetMode() const { return GetInteger(1); }
};
