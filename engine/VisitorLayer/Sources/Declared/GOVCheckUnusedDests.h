#pragma once
// Reports unused named destinations.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckUnusedDests : public GOVDeclaredVisitor {
public:
    GOVCheckUnusedDests() : GOVDeclaredVisitor("GOVCheckUnusedDests", kFamilyCheck, 3154, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckUnusedDests(*this); }
};
