#pragma once
// Removes custom undercolour removal: scope 0 any object, 1 text and line art, 2 images.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeRemoveUCR : public GOVDeclaredVisitor {
public:
    explicit GOVChangeRemoveUCR(int32_t scope) : GOVDeclaredVisitor("GOVChangeRemoveUCR", kFamilyChange, IdentityOf(scope), {scope}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeRemoveUCR(*this); }

    // -1 for a scope it does not know.
    static int32_t IdentityOf(int32_t scope) {
        switch (scope) {
            case 0: return 1031;
            case 1: return 1032;
            case 2: return 1033;
            default: return -1;
        }
    }
};
