#pragma once
// Replaces colours outside the set by the target.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include "GOVDeclaredColorSet.h"

class GOVChangeColorSet : public GOVDeclaredColorSet {
public:
    GOVChangeColorSet() : GOVDeclaredColorSet("GOVChangeColorSet", kFamilyChange, 3192) {}
    GOVisitorBase* Clone() const override { return new GOVChangeColorSet(*this); }
};
