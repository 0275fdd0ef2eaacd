#pragma once
// Selects objects by the colour space of the text fill, the text stroke and
// images (3 CalGray, 4 CalRGB, 5 Lab, 6 ICCBased; -1 no condition).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectByColorSpace : public GOVDeclaredVisitor {
public:
    GOVSelectByColorSpace(int32_t textFill, int32_t textStroke, int32_t imageFill)
        : GOVDeclaredVisitor("GOVSelectByColorSpace", kFamilySelect, 2104, {textFill, textStroke, imageFill}) {}
    // The six-argument form: a pair (colour-space code, number of components)
    // each for the fill of text and line art, their stroke, and images; -1
    // places no condition.
    GOVSelectByColorSpace(int32_t fillSpace, int32_t fillComponents, int32_t strokeSpace, int32_t strokeComponents,
                          int32_t imageSpace, int32_t imageComponents)
        : GOVDeclaredVisitor("GOVSelectByColorSpace", kFamilySelect, 2104,
                             {fillSpace, fillComponents, strokeSpace, strokeComponents, imageSpace, imageComponents}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectByColorSpace(*this); }
    int32_t GetTextFill() const { return GetInteger(0); }
    int32_t GetTextStroke() const { return GetInteger(1); }
    int32_t GetImageFill() const { return GetInteger(2); }
};
