#pragma once
// Reports skewed objects.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckSkewed : public GOVDeclaredVisitor {
public:
    GOVCheckSkewed()
        : GOVDeclaredVisitor("GOVCheckSkewed", kFamilyCheck, 1125, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckSkewed(*this); }
};
