#pragma once
// Reports horizontally flipped objects.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckFlipped : public GOVDeclaredVisitor {
public:
    GOVCheckFlipped()
        : GOVDeclaredVisitor("GOVCheckFlipped", kFamilyCheck, 1127, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckFlipped(*this); }
};
