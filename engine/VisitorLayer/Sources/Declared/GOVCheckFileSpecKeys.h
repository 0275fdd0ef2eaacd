#pragma once
// Reports keys of file specifications that PDF/A-2 does not allow.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckFileSpecKeys : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4753;

    GOVCheckFileSpecKeys()
        : GOVDeclaredVisitor("GOVCheckFileSpecKeys", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckFileSpecKeys(*this); }
};
