#pragma once
// Selects text by its point size (comparison 2: not larger than it).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectTextPointSize : public GOVDeclaredVisitor {
public:
    GOVSelectTextPointSize(int32_t comparison, double pointSize)
        : GOVDeclaredVisitor("GOVSelectTextPointSize", kFamilySelect, -1, {comparison, pointSize}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectTextPointSize(*this); }
    int32_t GetComparison() const { return GetInteger(0); }
    double GetPointSize() const { return GetReal(1); }
};
