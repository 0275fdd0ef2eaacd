#pragma once
// Removes the suffix from spot colour names, as the profile's suffix
// setting describes it.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeSpotSuffix : public GOVDeclaredVisitor {
public:
    explicit GOVChangeSpotSuffix(int32_t suffixSetting)
        : GOVDeclaredVisitor("GOVChangeSpotSuffix", kFamilyChange, 3184, {suffixSetting}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeSpotSuffix(*this); }
    int32_t GetSuffixSetting() const { return GetInteger(0); }
};
