#pragma once
// Reports embedded PostScript; it selects inline PostScript and PostScript
// XObjects itself.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckPS : public GOVDeclaredVisitor {
public:
    GOVCheckPS()
        : GOVDeclaredVisitor("GOVCheckPS", kFamilyCheck, 1189, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckPS(*this); }
};
