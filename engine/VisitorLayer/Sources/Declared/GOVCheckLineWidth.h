#pragma once
// Reports lines thinner than the width; mode 1 selects such lines by itself.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckLineWidth : public GOVDeclaredVisitor {
public:
    GOVCheckLineWidth(double width, int32_t mode)
        : GOVDeclaredVisitor("GOVCheckLineWidth", kFamilyCheck, 3140, {width, mode}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckLineWidth(*this); }
    double GetWidth() const { return GetReal(0); }
    int32_t GetMode() const { return GetInteger(1); }
};
