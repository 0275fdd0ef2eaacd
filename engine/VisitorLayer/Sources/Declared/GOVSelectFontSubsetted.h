#pragma once
// Selects text in subset fonts.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectFontSubsetted : public GOVDeclaredVisitor {
public:
    GOVSelectFontSubsetted()
        : GOVDeclaredVisitor("GOVSelectFontSubsetted", kFamilySelect, -1, {}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectFontSubsetted(*this); }
};
