#pragma once
// Reports CMaps of composite fonts that are not embedded or not allowed.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckType0CMap : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4601;

    explicit GOVCheckType0CMap(int32_t mode)
        : GOVDeclaredVisitor("GOVCheckType0CMap", kFamilyCheck, kIdentity, {mode}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckType0CMap(*this); }
    int32_t GetMode() const { return GetInteger(0); }
};
