#pragma once
// Removes the custom undercolour removal (ExtGState "UCR" and "UCR2") of the elements of its variant: 0 every
// object, 1 text and line art, 2 images.
#include <cstdint>

#include "GOVColorControlRemoval.h"

class GOVChangeRemoveUCR : public GOVColorControlRemoval {
public:
    explicit GOVChangeRemoveUCR(int32_t objectType = 0);
    GOVChangeRemoveUCR(const GOVChangeRemoveUCR& other) = default;

    // Files the prototypes of the variants 0, 2 and 1.
    static void Register();
    static int32_t IdentityOf(int32_t objectType);

    GOVisitorBase* Clone() const override;

protected:
    bool RemoveControl(GOElement& element) override;
};
