#pragma once
// Reports custom halftones: scope 0 any object, 1 text and line art, 2 images.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckHalftone : public GOVDeclaredVisitor {
public:
    explicit GOVCheckHalftone(int32_t scope) : GOVDeclaredVisitor("GOVCheckHalftone", kFamilyCheck, IdentityOf(scope), {scope}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckHalftone(*this); }

    // -1 for a scope it does not know.
    static int32_t IdentityOf(int32_t scope) {
        switch (scope) {
            case 0: return 1171;
            case 1: return 1172;
            case 2: return 1173;
            default: return -1;
        }
    }
};
