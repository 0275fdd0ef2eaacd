#pragma once
// Reports pre-separated pages.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckSeparatedPage : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 3205;

    GOVCheckSeparatedPage()
        : GOVDeclaredVisitor("GOVCheckSeparatedPage", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckSeparatedPage(*this); }
};
