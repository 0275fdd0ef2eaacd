#pragma once
// Selects lines whose width compares with the given one by the comparator
// (1 less than, 2 less than or equal, 3 equal, 4 not equal, 5 greater than
// or equal, 6 greater than).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectLineWidth : public GOVDeclaredVisitor {
public:
    GOVSelectLineWidth(int32_t comparator, double width)
        : GOVDeclaredVisitor("GOVSelectLineWidth", kFamilySelect, 1232, {comparator, width}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectLineWidth(*this); }
    int32_t GetComparator() const { return GetInteger(0); }
    double GetWidth() const { return GetReal(1); }
};
