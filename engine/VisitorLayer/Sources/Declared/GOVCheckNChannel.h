#pragma once
// Reports NChannel colour.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckNChannel : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4337;

    GOVCheckNChannel()
        : GOVDeclaredVisitor("GOVCheckNChannel", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckNChannel(*this); }
};
