#pragma once
// Reports custom undercolour removal; scope 0 any object, 1 text and line art, 2 images.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckUnderColorRemoval : public GOVDeclaredVisitor {
public:
    explicit GOVCheckUnderColorRemoval(int32_t scope)
        : GOVDeclaredVisitor("GOVCheckUnderColorRemoval", kFamilyCheck, IdentityOf(scope), {scope}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckUnderColorRemoval(*this); }
    int32_t GetScope() const { return GetInteger(0); }

    // 1177 to 1179 for the scopes 0 to 2; -1 otherwise.
    static int32_t IdentityOf(int32_t scope) { return scope >= 0 && scope <= 2 ? 1177 + scope : -1; }
};
