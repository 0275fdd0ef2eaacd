#pragma once
// Removes halftone phase settings.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeRemoveHTP : public GOVDeclaredVisitor {
public:
    GOVChangeRemoveHTP() : GOVDeclaredVisitor("GOVChangeRemoveHTP", kFamilyChange, 3189, {}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeRemoveHTP(*this); }
};
