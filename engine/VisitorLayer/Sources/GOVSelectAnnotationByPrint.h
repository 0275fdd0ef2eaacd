#pragma once
// Selects annotations by their print flag: 1 those that do not print, 0
// those that print.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectAnnotationByPrint : public GOVDeclaredVisitor {
public:
    explicit GOVSelectAnnotationByPrint(int32_t print)
        : GOVDeclaredVisitor("GOVSelectAnnotationByPrint", kFamilySelect, 3179, {print}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectAnnotationByPrint(*this); }
    int32_t GetPrint() const { return GetInteger(0); }
};
