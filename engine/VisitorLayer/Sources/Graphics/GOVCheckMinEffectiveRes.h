#pragma once
// Reports image placements whose effective resolution is below the bound:
// the lower of the two edges' resolutions is compared, as
// GOVSelectByImageResolution does. Kind 0 judges every image (identity
// 1133), 1 colour and grayscale images (1150), 2 1-bit images and
// stencil masks (1148). An image with an edge of no length is not judged.
#include <cstdint>
#include <vector>

#include "GOVImageFacts.h"

class GOVCheckMinEffectiveRes : public GOVImageCheck {
public:
    explicit GOVCheckMinEffectiveRes(int32_t MinResolution = 150, int32_t kind = 1);
    GOVCheckMinEffectiveRes(const GOVCheckMinEffectiveRes& other) = default;
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // The arguments under stored keys 0 and 1.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;
    bool Judges(GOImageInterface* image) override;
    void LogImageHit(GOImageInterface* image) override;

    // The identity of a kind; an unknown kind has that of kind 0.
    static int32_t IdentityOf(int32_t kind);

    int32_t GetMinResolution() const { return fMinResolution; }
    int32_t GetKind() const { return fKind; }

protected:
    std::vector<GOVImageFacts::Parameter> GetNamedParameters() override;

private:
    int32_t fMinResolution;
    int32_t fKind;
};
