#pragma once
// Takes the page scaling factor off the pages: apply 1 scales their content
// by it first ("Apply page scaling factor"), 0 drops it ("Remove page
// scaling factor").
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVRemoveScalingFactor : public GOVDeclaredVisitor {
public:
    explicit GOVRemoveScalingFactor(int32_t apply)
        : GOVDeclaredVisitor("GOVRemoveScalingFactor", kFamilyChange, -1, {apply}) {}
    GOVisitorBase* Clone() const override { return new GOVRemoveScalingFactor(*this); }
    int32_t GetApply() const { return GetInteger(0); }
};
