#pragma once
// Reports pages that carry a page scaling factor.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include "GOVDeclaredVisitor.h"

class GOVCheckScalingFactor : public GOVDeclaredVisitor {
public:
    GOVCheckScalingFactor() : GOVDeclaredVisitor("GOVCheckScalingFactor", kFamilyCheck, -1, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckScalingFactor(*this); }
};
