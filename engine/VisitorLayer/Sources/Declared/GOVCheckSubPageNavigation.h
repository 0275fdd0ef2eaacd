#pragma once
// Reports sub-page navigation.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckSubPageNavigation : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4393;

    GOVCheckSubPageNavigation()
        : GOVDeclaredVisitor("GOVCheckSubPageNavigation", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckSubPageNavigation(*this); }
};
