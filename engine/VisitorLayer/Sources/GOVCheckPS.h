#pragma once
// Reports embedded PostScript: inline PostScript and PostScript XObjects,
// which it selects itself.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckPS : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 1189;

    GOVCheckPS()
        : GOVDeclaredVisitor("GOVCheckPS", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckPS(*this); }
};
