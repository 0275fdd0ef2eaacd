#pragma once
// Reports flat CMYK colours whose total ink coverage compares with the
// reference coverage (percent) as the comparison code says (1 below, 2
// above); images are included with selectWholeImage, looked at through a
// window of half the window size.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckCMYKInkCoverage : public GOVDeclaredVisitor {
public:
    GOVCheckCMYKInkCoverage(int32_t referenceCoverage, int32_t compareOperator, int32_t selectWholeImage, double windowSize)
        : GOVDeclaredVisitor("GOVCheckCMYKInkCoverage", kFamilyCheck, compareOperator == 1 ? 1152 : compareOperator == 2 ? 1153 : 4721, {referenceCoverage, compareOperator, selectWholeImage, windowSize}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckCMYKInkCoverage(*this); }
};
