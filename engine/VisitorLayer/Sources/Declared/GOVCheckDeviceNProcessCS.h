#pragma once
// Reports DeviceN process colour spaces that the standard does not allow.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckDeviceNProcessCS : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4371;

    GOVCheckDeviceNProcessCS()
        : GOVDeclaredVisitor("GOVCheckDeviceNProcessCS", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckDeviceNProcessCS(*this); }
};
