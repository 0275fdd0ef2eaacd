#pragma once
// Reports when colour management is not present on the machine that runs
// the preflight.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckICMPresent : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 3166;

    GOVCheckICMPresent() : GOVDeclaredVisitor("GOVCheckICMPresent", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckICMPresent(*this); }
};
