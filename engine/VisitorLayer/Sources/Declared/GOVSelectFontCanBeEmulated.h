#pragma once
// Selects text whose font can be emulated.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectFontCanBeEmulated : public GOVDeclaredVisitor {
public:
    GOVSelectFontCanBeEmulated()
        : GOVDeclaredVisitor("GOVSelectFontCanBeEmulated", kFamilySelect, -1, {}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectFontCanBeEmulated(*this); }
};
