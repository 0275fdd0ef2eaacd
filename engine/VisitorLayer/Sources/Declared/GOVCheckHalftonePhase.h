#pragma once
// Reports halftone phase settings.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckHalftonePhase : public GOVDeclaredVisitor {
public:
    GOVCheckHalftonePhase() : GOVDeclaredVisitor("GOVCheckHalftonePhase", kFamilyCheck, 3162, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckHalftonePhase(*this); }
};
