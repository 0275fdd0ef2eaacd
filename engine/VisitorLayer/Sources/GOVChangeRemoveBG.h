#pragma once
// Removes custom black generation; scope 0 any object, 1 text and line art, 2 images.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeRemoveBG : public GOVDeclaredVisitor {
public:
    explicit GOVChangeRemoveBG(int32_t scope)
        : GOVDeclaredVisitor("GOVChangeRemoveBG", kFamilyChange, IdentityOf(scope), {scope}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeRemoveBG(*this); }
    int32_t GetScope() const { return GetInteger(0); }

    // 1028 to 1030 for the scopes 0 to 2; -1 otherwise.
    static int32_t IdentityOf(int32_t scope) { return scope >= 0 && scope <= 2 ? 1028 + scope : -1; }
};
