#pragma once
// Removes custom undercolour removal; scope 0 any object, 1 text and line art, 2 images.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeRemoveUCR : public GOVDeclaredVisitor {
public:
    explicit GOVChangeRemoveUCR(int32_t scope)
        : GOVDeclaredVisitor("GOVChangeRemoveUCR", kFamilyChange, IdentityOf(scope), {scope}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeRemoveUCR(*this); }
    int32_t GetScope() const { return GetInteger(0); }

    // 1031 to 1033 for the scopes 0 to 2; -1 otherwise.
    static int32_t IdentityOf(int32_t scope) { return scope >= 0 && scope <= 2 ? 1031 + scope : -1; }
};
