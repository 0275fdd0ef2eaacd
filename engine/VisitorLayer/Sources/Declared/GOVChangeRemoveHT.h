#pragma once
// Removes custom halftones: scope 0 any object, 1 text and line art, 2 images.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeRemoveHT : public GOVDeclaredVisitor {
public:
    explicit GOVChangeRemoveHT(int32_t scope) : GOVDeclaredVisitor("GOVChangeRemoveHT", kFamilyChange, IdentityOf(scope), {scope}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeRemoveHT(*this); }

    // -1 for a scope it does not know.
    static int32_t IdentityOf(int32_t scope) {
        switch (scope) {
            case 0: return 1025;
            case 1: return 1026;
            case 2: return 1027;
            default: return -1;
        }
    }
};
