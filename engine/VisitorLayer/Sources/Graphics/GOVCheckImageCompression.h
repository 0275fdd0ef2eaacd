#pragma once
// Reports images of a filter type whose compression ratio (decoded size
// over stored size) fails the comparison with the ratio: with "at most",
// images compressed beyond it. An image without stored bytes is not judged.
#include <cstdint>
#include <vector>

#include "GOVImageFacts.h"

class GOVCheckImageCompression : public GOVImageCheck {
public:
    static constexpr int32_t kIdentity = 3147;
    // The filter type of JPEG (DCT) images, and the comparison "at most".
    static constexpr int32_t kJPEG = 3;
    static constexpr int32_t kAtMost = 2;

    // `filterType`: a filter type code of the engine (0 ASCIIHex to 8 JPEG
    // 2000); `compareOperator`: a comparator code (1 less than to 6 greater
    // than) the ratio must satisfy.
    GOVCheckImageCompression(int32_t filterType = kJPEG, int32_t compareOperator = kAtMost,
                             double compressionValue = 10);
    GOVCheckImageCompression(const GOVCheckImageCompression& other) = default;
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // The arguments under stored keys 0, 1 and 2.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;
    bool Judges(GOImageInterface* image) override;
    void LogImageHit(GOImageInterface* image) override;

    int32_t GetFilterType() const { return fFilterType; }
    int32_t GetCompareOperator() const { return fCompareOperator; }
    double GetCompressionValue() const { return fCompressionValue; }
    // Whether `ratio` satisfies the comparison with `value`; an unknown
    // operator is satisfied.
    static bool Satisfies(double ratio, int32_t compareOperator, double value);

protected:
    std::vector<GOVImageFacts::Parameter> GetNamedParameters() override;

private:
    int32_t fFilterType;
    int32_t fCompareOperator;
    double fCompressionValue;
};
