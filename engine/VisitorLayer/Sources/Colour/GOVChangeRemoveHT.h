#pragma once
// Removes the custom halftone (ExtGState "HT"); the halftone becomes the null object of the elements of its variant: 0 every
// object, 1 text and line art, 2 images.
#include <cstdint>

#include "GOVColorControlRemoval.h"

class GOVChangeRemoveHT : public GOVColorControlRemoval {
public:
    explicit GOVChangeRemoveHT(int32_t objectType = 0);
    GOVChangeRemoveHT(const GOVChangeRemoveHT& other) = default;

    // Files the prototypes of the variants 0, 2 and 1.
    static void Register();
    static int32_t IdentityOf(int32_t objectType);

    GOVisitorBase* Clone() const override;

protected:
    bool RemoveControl(GOElement& element) override;
};
