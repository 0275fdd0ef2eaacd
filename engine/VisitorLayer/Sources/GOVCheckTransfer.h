#pragma once
// Reports custom transfer functions; scope 0 any object, 1 text and line
// art, 2 images; 3 and 4 are the compliance forms.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckTransfer : public GOVDeclaredVisitor {
public:
    explicit GOVCheckTransfer(int32_t scope)
        : GOVDeclaredVisitor("GOVCheckTransfer", kFamilyCheck, IdentityOf(scope), {scope}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckTransfer(*this); }
    int32_t GetScope() const { return GetInteger(0); }

    // 1168 to 1170 for the scopes 0 to 2; 4329 and 4415 for 3 and 4; -1 otherwise.
    static int32_t IdentityOf(int32_t scope) {
        if (scope >= 0 && scope <= 2) return 1168 + scope;
        return scope == 3 ? 4329 : scope == 4 ? 4415 : -1;
    }
};
