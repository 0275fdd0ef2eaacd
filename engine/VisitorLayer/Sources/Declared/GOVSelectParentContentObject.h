#pragma once
// Selects the content objects that use the selected resources (fonts).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectParentContentObject : public GOVDeclaredVisitor {
public:
    GOVSelectParentContentObject()
        : GOVDeclaredVisitor("GOVSelectParentContentObject", kFamilySelect, -1, {}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectParentContentObject(*this); }
};
