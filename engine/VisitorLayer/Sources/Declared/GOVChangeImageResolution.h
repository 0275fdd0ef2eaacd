#pragma once
// Downsamples images above the threshold to the target resolution; methods
// 0 resampling, 1 average, 2 bicubic, 3 bilinear, 4 bicubic B-spline.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeImageResolution : public GOVDeclaredVisitor {
public:
    GOVChangeImageResolution(int32_t method, int32_t targetResolution, int32_t mode, int32_t thresholdResolution)
        : GOVDeclaredVisitor("GOVChangeImageResolution", kFamilyChange, -1, {method, targetResolution, mode, thresholdResolution}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeImageResolution(*this); }
    int32_t GetMethod() const { return GetInteger(0); }
    int32_t GetTargetResolution() const { return GetInteger(1); }
    int32_t GetMode() const { return GetInteger(2); }
    int32_t GetThresholdResolution() const { return GetInteger(3); }
};
