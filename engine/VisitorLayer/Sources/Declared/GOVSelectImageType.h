#pragma once
// Selects images of the type: 1 1-bit, 2 grayscale, 3 colour, 4 stencil
// masks, 5 indexed.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectImageType : public GOVDeclaredVisitor {
public:
    explicit GOVSelectImageType(int32_t imageType)
        : GOVDeclaredVisitor("GOVSelectImageType", kFamilySelect, -1, {imageType}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectImageType(*this); }
    int32_t GetImageType() const { return GetInteger(0); }
};
