#pragma once
// Reports custom transfer functions: scope 0 any object, 1 text and line
// art, 2 images; 3 and 4 look at the graphics-state dictionaries reachable
// from the page tree: 3 reports every one with a transfer function, 4 every
// one with a transfer function other than Default.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckTransfer : public GOVDeclaredVisitor {
public:
    explicit GOVCheckTransfer(int32_t scope) : GOVDeclaredVisitor("GOVCheckTransfer", kFamilyCheck, IdentityOf(scope), {scope}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckTransfer(*this); }

    // -1 for a scope it does not know.
    static int32_t IdentityOf(int32_t scope) {
        switch (scope) {
            case 0: return 1168;
            case 1: return 1169;
            case 2: return 1170;
            case 3: return 4329;
            case 4: return 4415;
            default: return -1;
        }
    }
};
