#pragma once
// Reports the elements painted under an under-colour-removal function, by
// purpose: 0 every element, 1 text and line art, 2 images (identities 1177,
// 1178, 1179). Its selection is a GOVSelectUnderColorRemoval of the purpose.
#include <cstdint>

#include "GOVPurposeCheck.h"

class GOVCheckUnderColorRemoval : public GOVPurposeCheck {
public:
    explicit GOVCheckUnderColorRemoval(int32_t purpose);
    static void Register();
    GOVisitorBase* Clone() const override;
    // -1 for a purpose it does not know.
    static int32_t IdentityOf(int32_t purpose);
};
