#pragma once
// Recompresses the selected images whose filters are among the source
// filters: colour, grayscale and 1-bit images (each when its flag is on)
// with their target filter, adding the extra encoding filter when there is
// one. A target may be empty.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor). Its filters are not stored: only the three
// flags are.
#include <cstdint>
#include <string>
#include <vector>

#include "GAFilter.h"
#include "GOVDeclaredVisitor.h"

class GOVChangeImageCompression : public GOVDeclaredVisitor {
public:
    GOVChangeImageCompression(const GAFilter& colorFilter, const GAFilter& grayFilter, const GAFilter& singleBitFilter,
                              const GAFilter& asciiFilter, int32_t colorCheckOn, int32_t grayCheckOn,
                              int32_t singleBitCheckOn)
        : GOVDeclaredVisitor("GOVChangeImageCompression", kFamilyChange, -1,
                             {colorCheckOn, grayCheckOn, singleBitCheckOn}),
          fColorFilter(colorFilter),
          fGrayFilter(grayFilter),
          fSingleBitFilter(singleBitFilter),
          fASCIIFilter(asciiFilter) {}
    GOVisitorBase* Clone() const override { return new GOVChangeImageCompression(*this); }

    void SetSourceFilters(const std::vector<GAFilter>& filters) { fSourceFilters = filters; }
    const std::vector<GAFilter>& GetSourceFilters() const { return fSourceFilters; }
    const GAFilter& GetColorFilter() const { return fColorFilter; }
    const GAFilter& GetGrayFilter() const { return fGrayFilter; }
    const GAFilter& GetSingleBitFilter() const { return fSingleBitFilter; }
    const GAFilter& GetASCIIFilter() const { return fASCIIFilter; }

    // (colour, gray, 1-bit, extra, flags...) from [sources]; each filter by
    // its name and the parameters it was made with, "none" when empty.
    std::string DescribeArguments() const override;
    // One filter as DescribeArguments shows it.
    static std::string DescribeFilter(const GAFilter& filter);

private:
    GAFilter fColorFilter;
    GAFilter fGrayFilter;
    GAFilter fSingleBitFilter;
    GAFilter fASCIIFilter;
    std::vector<GAFilter> fSourceFilters;
};
