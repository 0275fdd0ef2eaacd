#pragma once
// Reports colours outside the set.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include "GOVDeclaredColorSet.h"

class GOVCheckColorSet : public GOVDeclaredColorSet {
public:
    GOVCheckColorSet() : GOVDeclaredColorSet("GOVCheckColorSet", kFamilyCheck, 3193) {}
    GOVisitorBase* Clone() const override { return new GOVCheckColorSet(*this); }
};
