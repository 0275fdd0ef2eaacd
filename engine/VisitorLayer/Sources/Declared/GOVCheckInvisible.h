#pragma once
// Reports invisible objects among the selected ones.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckInvisible : public GOVDeclaredVisitor {
public:
    GOVCheckInvisible()
        : GOVDeclaredVisitor("GOVCheckInvisible", kFamilyCheck, -1, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckInvisible(*this); }
};
