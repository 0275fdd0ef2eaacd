#pragma once
// Removes custom transfer functions; scope 0 any object, 1 text and line art, 2 images.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeRemoveTR : public GOVDeclaredVisitor {
public:
    explicit GOVChangeRemoveTR(int32_t scope)
        : GOVDeclaredVisitor("GOVChangeRemoveTR", kFamilyChange, IdentityOf(scope), {scope}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeRemoveTR(*this); }
    int32_t GetScope() const { return GetInteger(0); }

    // 1022 to 1024 for the scopes 0 to 2; -1 otherwise.
    static int32_t IdentityOf(int32_t scope) { return scope >= 0 && scope <= 2 ? 1022 + scope : -1; }
};
