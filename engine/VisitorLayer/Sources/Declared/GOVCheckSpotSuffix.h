#pragma once
// Reports spot colour names with a suffix, as the profile's suffix setting
// describes it.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckSpotSuffix : public GOVDeclaredVisitor {
public:
    explicit GOVCheckSpotSuffix(int32_t suffixSetting)
        : GOVDeclaredVisitor("GOVCheckSpotSuffix", kFamilyCheck, 3158, {suffixSetting}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckSpotSuffix(*this); }
    int32_t GetSuffixSetting() const { return GetInteger(0); }
};
