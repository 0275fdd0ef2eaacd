#pragma once
// Reports flat CMYK colours whose total ink coverage, in percent, compares
// with the limit by the operator (2: above it); with images included its own
// selection looks at windows of half the window size.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckCMYKInkCoverage : public GOVDeclaredVisitor {
public:
    GOVCheckCMYKInkCoverage(int32_t referenceCoverage, int32_t compareOperator, int32_t selectWholeImage,
                            double windowSize)
        : GOVDeclaredVisitor("GOVCheckCMYKInkCoverage", kFamilyCheck, IdentityOf(compareOperator),
                             {referenceCoverage, compareOperator, selectWholeImage, windowSize}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckCMYKInkCoverage(*this); }
    int32_t GetReferenceCoverage() const { return GetInteger(0); }
    int32_t GetCompareOperator() const { return GetInteger(1); }
    int32_t GetSelectWholeImage() const { return GetInteger(2); }
    double GetWindowSize() const { return GetReal(3); }

    // The identity follows the comparison: 1152 below, 1153 above, 4721 any other.
    static int32_t IdentityOf(int32_t compareOperator) {
        return compareOperator == 1 ? 1152 : compareOperator == 2 ? 1153 : 4721;
    }
};
