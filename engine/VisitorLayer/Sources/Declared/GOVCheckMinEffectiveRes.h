#pragma once
// Reports images below the resolution: kind 1 colour and grayscale, 2
// 1-bit images.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckMinEffectiveRes : public GOVDeclaredVisitor {
public:
    GOVCheckMinEffectiveRes(int32_t minResolution, int32_t kind)
        : GOVDeclaredVisitor("GOVCheckMinEffectiveRes", kFamilyCheck, kind == 2 ? 1148 : 1150, {minResolution, kind}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckMinEffectiveRes(*this); }
    int32_t GetMinResolution() const { return GetInteger(0); }
    int32_t GetKind() const { return GetInteger(1); }
};
