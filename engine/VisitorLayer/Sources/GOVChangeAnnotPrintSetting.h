#pragma once
// Changes the print flag of the selected annotations: 1 for annotations that
// print, 0 for those that do not.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeAnnotPrintSetting : public GOVDeclaredVisitor {
public:
    explicit GOVChangeAnnotPrintSetting(int32_t flag)
        : GOVDeclaredVisitor("GOVChangeAnnotPrintSetting", kFamilyChange, 3181, {flag}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeAnnotPrintSetting(*this); }
    int32_t GetFlag() const { return GetInteger(0); }
};
