#pragma once
// Reports objects scaled non-proportionally by more than the limit in
// percent (0: any difference).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckXYScalingDifference : public GOVDeclaredVisitor {
public:
    explicit GOVCheckXYScalingDifference(int32_t scalingDifferenceLimit)
        : GOVDeclaredVisitor("GOVCheckXYScalingDifference", kFamilyCheck, 1126, {scalingDifferenceLimit}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckXYScalingDifference(*this); }
    int32_t GetScalingDifferenceLimit() const { return GetInteger(0); }
};
