#pragma once
// Removes the invisible objects among the selected ones.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVRemoveInvisible : public GOVDeclaredVisitor {
public:
    GOVRemoveInvisible()
        : GOVDeclaredVisitor("GOVRemoveInvisible", kFamilyRemove, -1, {}) {}
    GOVisitorBase* Clone() const override { return new GOVRemoveInvisible(*this); }
};
