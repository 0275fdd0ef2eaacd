#pragma once
// Selects, by purpose (see GOVPurposeSelect), the elements painted under
// a halftone of their own (identity 4205): any "HT" value that the graphics
// state keeps other than null. The document model keeps /Default as the
// state of no halftone set, the device's own.
#include <cstdint>

#include "GOVPurposeSelect.h"

class GOVSelectHalftone : public GOVPurposeSelect {
public:
    static constexpr int32_t kIdentity = 4205;

    explicit GOVSelectHalftone(int32_t purpose = 0) : GOVPurposeSelect(kIdentity, purpose, 0x1f000u) {}
    GOVisitorBase* Clone() const override;

protected:
    bool CarriesParameter(const GOElement& element) const override;
};
