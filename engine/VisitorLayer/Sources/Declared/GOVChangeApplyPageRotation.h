#pragma once
// Applies the page rotation after an orientation change.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeApplyPageRotation : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4341;

    GOVChangeApplyPageRotation() : GOVDeclaredVisitor("GOVChangeApplyPageRotation", kFamilyChange, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeApplyPageRotation(*this); }
};
