#pragma once
// Converts the alternate colour space of spot colours to DeviceCMYK.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeConvertAltToCMYK : public GOVDeclaredVisitor {
public:
    explicit GOVChangeConvertAltToCMYK(int32_t mode)
        : GOVDeclaredVisitor("GOVChangeConvertAltToCMYK", kFamilyChange, 3186, {mode}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeConvertAltToCMYK(*this); }
    int32_t GetMode() const { return GetInteger(0); }
};
