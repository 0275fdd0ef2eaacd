#pragma once
// Reports annotations whose flag bits are not as `set` requires (1: set).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckAnnotFlags : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4605;

    GOVCheckAnnotFlags(int32_t flagBits, int32_t set)
        : GOVDeclaredVisitor("GOVCheckAnnotFlags", kFamilyCheck, kIdentity, {flagBits, set}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckAnnotFlags(*this); }
    int32_t GetFlagBits() const { return GetInteger(0); }
    int32_t GetSet() const { return GetInteger(1); }
};
