#pragma once
// Removes unused named destinations.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeRemoveUnusedDests : public GOVDeclaredVisitor {
public:
    GOVChangeRemoveUnusedDests() : GOVDeclaredVisitor("GOVChangeRemoveUnusedDests", kFamilyChange, 3187, {}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeRemoveUnusedDests(*this); }
};
