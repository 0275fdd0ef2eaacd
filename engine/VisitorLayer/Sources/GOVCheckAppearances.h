#pragma once
// Reports annotations without a usable appearance.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckAppearances : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4608;

    GOVCheckAppearances()
        : GOVDeclaredVisitor("GOVCheckAppearances", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckAppearances(*this); }
};
