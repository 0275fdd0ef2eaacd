#pragma once
// Reports custom undercolour removal: scope 0 any object, 1 text and line art, 2 images.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckUnderColorRemoval : public GOVDeclaredVisitor {
public:
    explicit GOVCheckUnderColorRemoval(int32_t scope) : GOVDeclaredVisitor("GOVCheckUnderColorRemoval", kFamilyCheck, IdentityOf(scope), {scope}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckUnderColorRemoval(*this); }

    // -1 for a scope it does not know.
    static int32_t IdentityOf(int32_t scope) {
        switch (scope) {
            case 0: return 1177;
            case 1: return 1178;
            case 2: return 1179;
            default: return -1;
        }
    }
};
