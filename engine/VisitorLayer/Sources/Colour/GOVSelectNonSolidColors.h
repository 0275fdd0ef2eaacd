#pragma once
// Selects the objects whose colour is not solid, that is not made of 0 %
// and 100 % inks only: tints of process and spot colours, every RGB,
// calibrated, Lab and ICC-based colour, shading patterns and coloured
// tiling patterns that paint such a colour, and every shading operator and
// every image that is not a stencil mask.
#include <cstdint>
#include <vector>

#include "GOVDefaultSelect.h"

class GOColorSpaceResource;
class GOColorSpec;

class GOVSelectNonSolidColors : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4304;
    // A component this close to 0 or to 1 counts as solid.
    static constexpr double kTolerance = 0.000016;

    GOVSelectNonSolidColors();
    GOVSelectNonSolidColors(const GOVSelectNonSolidColors& other);
    static void Register();
    GOVisitorBase* Clone() const override;

    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    // Nothing is stored.
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    bool SelectPath(GOPath* object) override;
    bool SelectText(GOText* object) override;
    bool SelectImageBase(GOImageInterface* object) override;
    bool SelectShading(GOShading*) override { return true; }

    bool IsNonSolid(const GOColorSpec& color);

private:
    // The coloured patterns whose content is being judged: a pattern met
    // again inside its own content counts as solid there, so a pattern that
    // paints itself ends instead of recursing.
    std::vector<GOColorSpaceResource*> fOpenPatterns;
};
