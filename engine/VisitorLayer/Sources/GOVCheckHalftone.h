#pragma once
// Reports custom halftones; scope 0 any object, 1 text and line art, 2 images.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckHalftone : public GOVDeclaredVisitor {
public:
    explicit GOVCheckHalftone(int32_t scope)
        : GOVDeclaredVisitor("GOVCheckHalftone", kFamilyCheck, IdentityOf(scope), {scope}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckHalftone(*this); }
    int32_t GetScope() const { return GetInteger(0); }

    // 1171 to 1173 for the scopes 0 to 2; -1 otherwise.
    static int32_t IdentityOf(int32_t scope) { return scope >= 0 && scope <= 2 ? 1171 + scope : -1; }
};
