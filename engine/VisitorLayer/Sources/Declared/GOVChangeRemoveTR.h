#pragma once
// Removes custom transfer functions: scope 0 any object, 1 text and line art, 2 images.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeRemoveTR : public GOVDeclaredVisitor {
public:
    explicit GOVChangeRemoveTR(int32_t scope) : GOVDeclaredVisitor("GOVChangeRemoveTR", kFamilyChange, IdentityOf(scope), {scope}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeRemoveTR(*this); }

    // -1 for a scope it does not know.
    static int32_t IdentityOf(int32_t scope) {
        switch (scope) {
            case 0: return 1022;
            case 1: return 1023;
            case 2: return 1024;
            default: return -1;
        }
    }
};
