#pragma once
// Selects images by their effective resolution (samples per inch as placed)
// and a comparator code, 1 less than to 6 greater than. "Less than" and "at
// most" compare the higher of the two edges' resolutions, the other codes
// the lower one, so that an image below a bound is below it in both
// directions and an image above a bound is above it in one at least; this
// is what the resolution checks judge, so a selection and a check built on
// the same bound see the same number. An image with an edge of no length
// is never selected.
#include <cstdint>
#include <vector>

#include "GOVImageFacts.h"

class GOVSelectByImageResolution : public GOVImageSelect {
public:
    static constexpr int32_t kIdentity = 4332;

    explicit GOVSelectByImageResolution(int32_t resolution = 150, int32_t comparison = 1);
    GOVSelectByImageResolution(const GOVSelectByImageResolution& other) = default;
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // The arguments under stored keys 0 and 1.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    bool Selects(GOImageInterface* image) override;

    int32_t GetResolution() const { return fResolution; }
    int32_t GetComparison() const { return fComparison; }

protected:
    std::vector<GOVImageFacts::Parameter> GetNamedParameters() override;

private:
    int32_t fResolution;
    int32_t fComparison;
};
