#pragma once
// Reports the elements painted under a black-generation function, by purpose:
// 0 every element, 1 text and line art, 2 images (identities 1174, 1175,
// 1176). Its selection is a GOVSelectBlackGeneration of the purpose.
#include <cstdint>

#include "GOVPurposeCheck.h"

class GOVCheckBlackGeneration : public GOVPurposeCheck {
public:
    explicit GOVCheckBlackGeneration(int32_t purpose);
    static void Register();
    GOVisitorBase* Clone() const override;
    // -1 for a purpose it does not know.
    static int32_t IdentityOf(int32_t purpose);
};
