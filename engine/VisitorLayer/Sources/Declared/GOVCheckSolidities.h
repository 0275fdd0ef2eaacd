#pragma once
// Reports DeviceN solidities that the standard does not allow.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckSolidities : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4375;

    GOVCheckSolidities()
        : GOVDeclaredVisitor("GOVCheckSolidities", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckSolidities(*this); }
};
