#pragma once
// Converts the colours of the selected objects to the colour space class of
// the code (514 DeviceCMYK); mode 1 sets the first of its two application
// flags, 2 the second, 3 both.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeConvertColor : public GOVDeclaredVisitor {
public:
    GOVChangeConvertColor(int32_t targetClass, int32_t mode)
        : GOVDeclaredVisitor("GOVChangeConvertColor", kFamilyChange, 2007, {targetClass, mode}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeConvertColor(*this); }
    int32_t GetTargetClass() const { return GetInteger(0); }
    int32_t GetMode() const { return GetInteger(1); }
};
