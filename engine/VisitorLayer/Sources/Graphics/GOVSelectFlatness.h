#pragma once
// Selects the paths and texts whose flatness compares with the value by the
// flatness operator code (1 less, 2 more, 3 at most, 4 equal, 5 not equal,
// 6 at least). The value is clamped to 0 to 100.
#include <cstdint>
#include <vector>

#include "GOVLineArtFacts.h"

class GOVSelectFlatness : public GOVLineArtSelect {
public:
    static constexpr int32_t kIdentity = 3142;

    GOVSelectFlatness(double flatness = 1, int32_t mode = 2);
    GOVSelectFlatness(const GOVSelectFlatness& other) = default;
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // The flatness under stored key 0, the operator code under key 1.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    bool Selects(GOElement* element) override;

    double GetFlatness() const { return fFlatness; }
    int32_t GetMode() const { return fMode; }

protected:
    std::vector<GOVImageFacts::Parameter> GetNamedParameters() override;
    void Normalize() override;

private:
    double fFlatness;
    int32_t fMode;
};
