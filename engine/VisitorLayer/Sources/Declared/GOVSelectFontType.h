#pragma once
// Selects fonts of the type code (1 Type 1, 2 Type 3, 3 composite, 4 Multiple
// Master, 5 TrueType, 6 composite Type 1, 7 composite TrueType).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectFontType : public GOVDeclaredVisitor {
public:
    explicit GOVSelectFontType(int32_t fontType)
        : GOVDeclaredVisitor("GOVSelectFontType", kFamilySelect, -1, {fontType}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectFontType(*this); }
    int32_t GetFontType() const { return GetInteger(0); }
};
