#pragma once
// Converts spot colours to their equivalent CMYK colours; with the option on
// only those whose alternate space is CMYK or gray.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeSpotColor : public GOVDeclaredVisitor {
public:
    explicit GOVChangeSpotColor(int32_t ifAlternateIsCMYKOrGray)
        : GOVDeclaredVisitor("GOVChangeSpotColor", kFamilyChange, 1042, {ifAlternateIsCMYKOrGray}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeSpotColor(*this); }
};
