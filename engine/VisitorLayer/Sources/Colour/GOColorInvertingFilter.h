#pragma once
// An image filter that turns every value into its complement within its
// component's range: min + max - v. Gray samples become tints of black ink
// this way, and a* of 30 in [-100, 100] becomes -30.
#include <cstdint>

#include "GOColorSpaceResource.h"
#include "GOImageFilter.h"
#include "GTable.h"

class GOColorInvertingFilter : public GOImageChainingFilter {
public:
    // Takes `source` (null allowed) and reads the ranges of its space.
    explicit GOColorInvertingFilter(GOImageFilter* source = nullptr);
    ~GOColorInvertingFilter() override;

    // The ranges are read again from the new stage's space.
    void SetSource(GOImageFilter* source) override;
    // The values of the stage before, inverted; components beyond the
    // space's ranges (an opacity value) pass unchanged.
    bool ReadPixels(GTable<double>& values, int32_t pixels) override;
    bool PassesValuesUnchanged() override { return false; }
    bool CanFilterPalette() override { return true; }

    const GTable<GORange>& GetRanges() const { return fRanges; }

private:
    void LoadRanges();

    GTable<GORange> fRanges;
};
