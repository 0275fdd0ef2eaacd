#pragma once
// Reports images above the resolution: kind 1 colour and grayscale, 2
// 1-bit images.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckMaxEffectiveRes : public GOVDeclaredVisitor {
public:
    GOVCheckMaxEffectiveRes(int32_t maxResolution, int32_t kind)
        : GOVDeclaredVisitor("GOVCheckMaxEffectiveRes", kFamilyCheck, kind == 2 ? 1149 : 1151, {maxResolution, kind}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckMaxEffectiveRes(*this); }
    int32_t GetMaxResolution() const { return GetInteger(0); }
    int32_t GetKind() const { return GetInteger(1); }
};
