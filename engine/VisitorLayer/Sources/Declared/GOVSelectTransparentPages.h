#pragma once
// Selects pages that hold transparency.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectTransparentPages : public GOVDeclaredVisitor {
public:
    GOVSelectTransparentPages() : GOVDeclaredVisitor("GOVSelectTransparentPages", kFamilySelect, 3148, {}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectTransparentPages(*this); }
};
