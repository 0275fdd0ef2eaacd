#pragma once
// Selects the objects that do not show on the page.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectInvisible : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4202;

    GOVSelectInvisible()
        : GOVDeclaredVisitor("GOVSelectInvisible", kFamilySelect, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectInvisible(*this); }
};
