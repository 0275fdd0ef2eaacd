#pragma once
// Reports the elements painted under a halftone of their own, by purpose: 0
// every element, 1 text and line art, 2 images (identities 1171, 1172, 1173).
// Its selection is a GOVSelectHalftone of the purpose.
#include <cstdint>

#include "GOVPurposeCheck.h"

class GOVCheckHalftone : public GOVPurposeCheck {
public:
    explicit GOVCheckHalftone(int32_t purpose);
    static void Register();
    GOVisitorBase* Clone() const override;
    // -1 for a purpose it does not know.
    static int32_t IdentityOf(int32_t purpose);
};
