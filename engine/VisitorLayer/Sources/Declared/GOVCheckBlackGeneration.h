#pragma once
// Reports custom black generation: scope 0 any object, 1 text and line art, 2 images.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckBlackGeneration : public GOVDeclaredVisitor {
public:
    explicit GOVCheckBlackGeneration(int32_t scope) : GOVDeclaredVisitor("GOVCheckBlackGeneration", kFamilyCheck, IdentityOf(scope), {scope}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckBlackGeneration(*this); }

    // -1 for a scope it does not know.
    static int32_t IdentityOf(int32_t scope) {
        switch (scope) {
            case 0: return 1174;
            case 1: return 1175;
            case 2: return 1176;
            default: return -1;
        }
    }
};
