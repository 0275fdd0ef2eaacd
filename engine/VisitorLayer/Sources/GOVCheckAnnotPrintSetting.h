#pragma once
// Reports annotations as GOVSelectAnnotationByPrint selects them.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckAnnotPrintSetting : public GOVDeclaredVisitor {
public:
    explicit GOVCheckAnnotPrintSetting(int32_t print)
        : GOVDeclaredVisitor("GOVCheckAnnotPrintSetting", kFamilyCheck, 3180, {print}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckAnnotPrintSetting(*this); }
    int32_t GetPrint() const { return GetInteger(0); }
};
