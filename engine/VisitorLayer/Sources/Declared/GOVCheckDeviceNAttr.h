#pragma once
// Reports DeviceN attributes that the standard does not allow; the
// compliance builders pass (2, 32).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckDeviceNAttr : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4400;

    GOVCheckDeviceNAttr(int32_t first, int32_t second)
        : GOVDeclaredVisitor("GOVCheckDeviceNAttr", kFamilyCheck, kIdentity, {first, second}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckDeviceNAttr(*this); }
    int32_t GetFirst() const { return GetInteger(0); }
    int32_t GetSecond() const { return GetInteger(1); }
};
