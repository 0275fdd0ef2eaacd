#pragma once
// Reports JPEG images compressed beyond the ratio.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckImageCompression : public GOVDeclaredVisitor {
public:
    GOVCheckImageCompression(int32_t mode, int32_t filter, double maximumRatio)
        : GOVDeclaredVisitor("GOVCheckImageCompression", kFamilyCheck, -1, {mode, filter, maximumRatio}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckImageCompression(*this); }
    int32_t GetMode() const { return GetInteger(0); }
    int32_t GetFilter() const { return GetInteger(1); }
    double GetMaximumRatio() const { return GetReal(2); }
};
