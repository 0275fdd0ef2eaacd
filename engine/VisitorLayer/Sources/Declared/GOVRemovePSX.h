#pragma once
// Removes the selected PostScript objects.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVRemovePSX : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 1041;

    GOVRemovePSX()
        : GOVDeclaredVisitor("GOVRemovePSX", kFamilyRemove, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVRemovePSX(*this); }
};
