#pragma once
// Reports additional actions.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckAdditionalActions : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4607;

    GOVCheckAdditionalActions()
        : GOVDeclaredVisitor("GOVCheckAdditionalActions", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckAdditionalActions(*this); }
};
