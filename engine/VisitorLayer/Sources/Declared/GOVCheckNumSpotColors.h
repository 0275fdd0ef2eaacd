#pragma once
// Reports documents that use more spot colours than the number allowed.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckNumSpotColors : public GOVDeclaredVisitor {
public:
    GOVCheckNumSpotColors(int32_t numOfSpotColors, int32_t ignoreSuffixes)
        : GOVDeclaredVisitor("GOVCheckNumSpotColors", kFamilyCheck, 1145, {numOfSpotColors, ignoreSuffixes}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckNumSpotColors(*this); }
};
