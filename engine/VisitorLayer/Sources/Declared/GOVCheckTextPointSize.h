#pragma once
// Reports text smaller than the point size: flavour 1 all text, 3 text
// coloured with numOfPlates or more separations (-1: no count).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckTextPointSize : public GOVDeclaredVisitor {
public:
    GOVCheckTextPointSize(double pointSize, int32_t checkFlavor, int32_t numOfPlates)
        : GOVDeclaredVisitor("GOVCheckTextPointSize", kFamilyCheck, checkFlavor == 3 ? 1147 : checkFlavor == 2 ? 1122 : 1121, {pointSize, checkFlavor, numOfPlates}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckTextPointSize(*this); }
    double GetPointSize() const { return GetReal(0); }
    int32_t GetCheckFlavor() const { return GetInteger(1); }
    int32_t GetNumOfPlates() const { return GetInteger(2); }
};
