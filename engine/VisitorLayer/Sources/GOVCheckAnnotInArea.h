#pragma once
// Reports annotations inside the page area: mode 0 the selected annotations
// inside the printable area, mode 1 PrinterMark annotations inside the art
// box or trim box. Another mode has no identity.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckAnnotInArea : public GOVDeclaredVisitor {
public:
    explicit GOVCheckAnnotInArea(int32_t mode)
        : GOVDeclaredVisitor("GOVCheckAnnotInArea", kFamilyCheck, mode == 0 ? 3210 : mode == 1 ? 4322 : -1, {mode}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckAnnotInArea(*this); }
    int32_t GetMode() const { return GetInteger(0); }
};
