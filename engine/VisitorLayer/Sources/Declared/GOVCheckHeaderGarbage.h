#pragma once
// Reports bytes before the file header.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckHeaderGarbage : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4514;

    GOVCheckHeaderGarbage()
        : GOVDeclaredVisitor("GOVCheckHeaderGarbage", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckHeaderGarbage(*this); }
};
