#pragma once
// Reports spot colours whose equivalents disagree.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckSpotEquivalence : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4377;

    GOVCheckSpotEquivalence()
        : GOVDeclaredVisitor("GOVCheckSpotEquivalence", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckSpotEquivalence(*this); }
};
