#pragma once
// Reports a media box whose lower left corner is not at 0,0.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckMediaBoxOrigin : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4502;

    GOVCheckMediaBoxOrigin() : GOVDeclaredVisitor("GOVCheckMediaBoxOrigin", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckMediaBoxOrigin(*this); }
};
