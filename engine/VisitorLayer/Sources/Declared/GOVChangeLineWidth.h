#pragma once
// Sets the line width of the selected paths.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeLineWidth : public GOVDeclaredVisitor {
public:
    explicit GOVChangeLineWidth(double width)
        : GOVDeclaredVisitor("GOVChangeLineWidth", kFamilyChange, 1010, {width}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeLineWidth(*this); }
    double GetWidth() const { return GetReal(0); }
};
