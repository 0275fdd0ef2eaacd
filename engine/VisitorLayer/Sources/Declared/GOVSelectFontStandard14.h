#pragma once
// Selects text in one of the 14 standard fonts.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectFontStandard14 : public GOVDeclaredVisitor {
public:
    GOVSelectFontStandard14()
        : GOVDeclaredVisitor("GOVSelectFontStandard14", kFamilySelect, -1, {}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectFontStandard14(*this); }
};
