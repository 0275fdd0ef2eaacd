#pragma once
// Selects, by purpose (see GOVPurposeSelect), the elements painted under
// an under-colour-removal function ("UCR2", else "UCR") (identity 4203).
#include <cstdint>

#include "GOVPurposeSelect.h"

class GOVSelectUnderColorRemoval : public GOVPurposeSelect {
public:
    static constexpr int32_t kIdentity = 4203;

    explicit GOVSelectUnderColorRemoval(int32_t purpose = 0) : GOVPurposeSelect(kIdentity, purpose, 0x1f000u) {}
    GOVisitorBase* Clone() const override;

protected:
    bool CarriesParameter(const GOElement& element) const override;
};
