#pragma once
// Reports blend modes that the standards do not define.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckBlendModes : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4391;

    GOVCheckBlendModes()
        : GOVDeclaredVisitor("GOVCheckBlendModes", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckBlendModes(*this); }
};
