#pragma once
// Reports overprint mode 1 on the selected CMYK-like ICC colour, of the
// fill and or the stroke.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckOverprintMode : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4401;

    GOVCheckOverprintMode(int32_t fill, int32_t stroke, int32_t third)
        : GOVDeclaredVisitor("GOVCheckOverprintMode", kFamilyCheck, kIdentity, {fill, stroke, third}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckOverprintMode(*this); }
    int32_t GetFill() const { return GetInteger(0); }
    int32_t GetStroke() const { return GetInteger(1); }
    int32_t GetThird() const { return GetInteger(2); }
};
