#pragma once
// Selects, by purpose (see GOVPurposeSelect), the elements painted under
// a black-generation function ("BG2", else "BG") (identity 4197).
#include <cstdint>

#include "GOVPurposeSelect.h"

class GOVSelectBlackGeneration : public GOVPurposeSelect {
public:
    static constexpr int32_t kIdentity = 4197;

    explicit GOVSelectBlackGeneration(int32_t purpose = 0) : GOVPurposeSelect(kIdentity, purpose, 0x1f000u) {}
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;

protected:
    bool CarriesParameter(const GOElement& element) const override;
};
