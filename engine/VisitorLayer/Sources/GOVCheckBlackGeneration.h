#pragma once
// Reports custom black generation; scope 0 any object, 1 text and line art, 2 images.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckBlackGeneration : public GOVDeclaredVisitor {
public:
    explicit GOVCheckBlackGeneration(int32_t scope)
        : GOVDeclaredVisitor("GOVCheckBlackGeneration", kFamilyCheck, IdentityOf(scope), {scope}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckBlackGeneration(*this); }
    int32_t GetScope() const { return GetInteger(0); }

    // 1174 to 1176 for the scopes 0 to 2; -1 otherwise.
    static int32_t IdentityOf(int32_t scope) { return scope >= 0 && scope <= 2 ? 1174 + scope : -1; }
};
