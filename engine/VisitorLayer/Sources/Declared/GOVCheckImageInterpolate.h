#pragma once
// Reports images that ask for interpolation.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckImageInterpolate : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4732;

    explicit GOVCheckImageInterpolate(int32_t mode)
        : GOVDeclaredVisitor("GOVCheckImageInterpolate", kFamilyCheck, kIdentity, {mode}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckImageInterpolate(*this); }
    int32_t GetMode() const { return GetInteger(0); }
};
