#pragma once
// Reports DeviceN colour spaces whose colorants the standard does not allow.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckDeviceNColorants : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4370;

    GOVCheckDeviceNColorants()
        : GOVDeclaredVisitor("GOVCheckDeviceNColorants", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckDeviceNColorants(*this); }
};
