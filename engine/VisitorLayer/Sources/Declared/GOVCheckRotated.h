#pragma once
// Reports objects rotated over an angle that is not a multiple of 90
// degrees; with allowRotation 1 only a deviation below the angle.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckRotated : public GOVDeclaredVisitor {
public:
    GOVCheckRotated(int32_t angle, int32_t allowRotation)
        : GOVDeclaredVisitor("GOVCheckRotated", kFamilyCheck, 1124, {angle, allowRotation}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckRotated(*this); }
    int32_t GetAngle() const { return GetInteger(0); }
    int32_t GetAllowRotation() const { return GetInteger(1); }
};
