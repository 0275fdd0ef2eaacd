#pragma once
// Reports spot colours by their alternate colour space.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckSpotAltSpace : public GOVDeclaredVisitor {
public:
    GOVCheckSpotAltSpace() : GOVDeclaredVisitor("GOVCheckSpotAltSpace", kFamilyCheck, 3157, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckSpotAltSpace(*this); }
};
